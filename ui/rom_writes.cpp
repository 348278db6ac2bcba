// The window's one way of writing to the ROM: the checks, the backup and the exit check's turn.
#include "ui/rom_writes.h"

#include <cstdio>
#include <string>

#include "edit/palette_writes.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"
#include "ui/main_state.h"
#include "ui/main_status.h"

namespace {

// The phase decides who may write: WriteToRom needs Editing, the two exit functions need
// ExitCheck, and Ended refuses them all. It only moves forward until StartRomSession sets it back
// to Editing.
enum class Phase { Editing, ExitCheck, Ended };

RomFileState romFile;
RomMap romMap;
PaletteWrites paletteWrites;
Phase phase = Phase::Editing;

constexpr char kBackupMade[] = "Backup made: ";

// The status bar holds 127 characters: the path when it fits, else the name.
void TellBackupMade(HWND owner, const std::string& backup) {
    std::string text = kBackupMade + backup;
    // The array also holds the closing null, hence >= and not >. The prefix takes 13 characters,
    // so a path of 114 still fits and one of 115 is cut to its name.
    if (text.size() >= sizeof status) {
        const size_t slash = backup.find_last_of("\\/");
        text = kBackupMade + backup.substr(slash == std::string::npos ? 0 : slash + 1);
    }
    // The owner may be a dialog, so this climbs the parent and owner chain to the main window. The
    // exit check passes null and gets no status text.
    HWND main = owner ? GetAncestor(owner, GA_ROOTOWNER) : nullptr;
    if (main) SetStatusText(main, text.c_str());
}

// The file's identity and length, then the backup of the first write.
bool MayWrite(HWND owner) {
    // Checked before the backup, so that a file swapped in meanwhile is never copied as if it were
    // the opened ROM. An empty string means no change.
    const std::string change = RomFileChange(romFile);
    if (!change.empty()) {
        ShowFileError(owner, "Nothing was written to the ROM.", romFile.path.c_str(),
                      change.c_str());
        return false;
    }
    if (romFile.backupSettled) return true;
    const RomBackup made = WriteRomBackup(romFile);
    if (made.ok) {
        romFile.backupSettled = true;
        TellBackupMade(owner, made.path);
        return true;
    }
    const std::string question = "The backup " + made.path + " could not be written (" +
                                 made.reason + "). Write to the ROM without a backup?";
    // Any answer but Yes leaves backupSettled false, so the next write tries the backup again.
    if (MessageBoxA(owner, question.c_str(), "Question", MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    // The first write is the one the backup was for; later ones ask no more.
    romFile.backupSettled = true;
    return true;
}

}  // namespace

void StartRomSession(HWND hDlg, const std::string& path) {
    phase = Phase::Editing;
    WatchRomFile(romFile, path);
    BuildRomMap(romMap, pointers, palettes);
    // Notes about the last ROM's palettes must not decide whether an undo writes to this one.
    paletteWrites = PaletteWrites();
    if (std::string(status).rfind(kBackupMade, 0) == 0) ShowRestingStatus(hDlg);
}

const RomFileState& OpenRomFile() {
    return romFile;
}

const RomMap& OpenRomMap() {
    return romMap;
}

void RemapRom() {
    BuildRomMap(romMap, pointers, palettes);
}

RomWrite WriteToRom(HWND owner, const std::function<IoResult()>& write) {
    if (phase != Phase::Editing || !MayWrite(owner)) return {RomWriteOutcome::Refused, {}};
    IoResult result = write();
    // Noted after a failed write too, since one that stopped midway may have changed the file, and
    // the next RomFileChange must not take that for someone else's change.
    NoteRomWritten(romFile);
    return {result.ok ? RomWriteOutcome::Written : RomWriteOutcome::Failed, result};
}

RomWrite WritePaletteToRom(HWND owner, int32_t group) {
    const RomWrite written = WriteToRom(owner, [group] { return WritePalette(palettes[group]); });
    // A refused write never touched the file, so the notes stay as they were; a failed one is
    // noted as such.
    if (written.outcome != RomWriteOutcome::Refused)
        NotePaletteWritten(paletteWrites, palettes, group,
                           written.outcome == RomWriteOutcome::Written);
    return written;
}

bool PaletteDiffersFromRom(int32_t group) {
    return DiffersFromWritten(paletteWrites, palettes[group]);
}

void BeginRomExitCheck() {
    // The test keeps a late call from reopening writes once the phase is Ended.
    if (phase == Phase::Editing) phase = Phase::ExitCheck;
}

bool MayCheckRomAtExit() {
    if (phase != Phase::ExitCheck) return false;
    const std::string change = RomFileChange(romFile);
    if (change.empty()) return true;
    ShowFileError(nullptr, "The checksum was not checked, and nothing was written to the ROM.",
                  romFile.path.c_str(), change.c_str());
    return false;
}

bool MayRepairRomAtExit() {
    return phase == Phase::ExitCheck && MayWrite(nullptr);
}

void EndRomWrites() {
    phase = Phase::Ended;
}

void SavePalette(HWND hDlg) {
    const RomWrite written = WritePaletteToRom(hDlg, pl1Sel);
    if (written.outcome != RomWriteOutcome::Failed) return;
    ShowFileError(hDlg, "The palette could not be written; the change stays in the editor only.",
                  RomPath(), written.result.reason.c_str());
}

const char* RomPath() {
    // The pointer goes into romFile.path, so don't keep it across StartRomSession.
    return OpenRomFile().path.c_str();
}

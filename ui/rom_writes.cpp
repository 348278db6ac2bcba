// The window's one way of writing to the ROM: the checks, the backup and the exit check's turn.
#include "ui/rom_writes.h"

#include <cstdio>
#include <string>

#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"
#include "ui/main_state.h"
#include "ui/main_status.h"

namespace {

enum class Phase { Editing, ExitCheck, Ended };

RomFileState romFile;
RomMap romMap;
Phase phase = Phase::Editing;

// The status bar holds 127 characters: the path when it fits, else the name.
void TellBackupMade(HWND owner, const std::string& backup) {
    std::string text = "Backup made: " + backup;
    if (text.size() >= sizeof status) {
        const size_t slash = backup.find_last_of("\\/");
        text = "Backup made: " + backup.substr(slash == std::string::npos ? 0 : slash + 1);
    }
    HWND main = owner ? GetAncestor(owner, GA_ROOTOWNER) : nullptr;
    if (main) SetStatusText(main, text.c_str());
}

// The file's identity and length, then the backup of the first write.
bool MayWrite(HWND owner) {
    const std::string change = RomFileChange(romFile);
    if (!change.empty()) {
        ShowFileError(owner, "Nothing was written to the ROM.", romFile.path.c_str(),
                      change.c_str());
        return false;
    }
    if (romFile.backupSettled) return true;
    const std::string backup = BackupPath(romFile.path);
    const IoResult made = WriteRomBackup(romFile);
    if (made.ok) {
        romFile.backupSettled = true;
        TellBackupMade(owner, backup);
        return true;
    }
    const std::string question = "The backup " + backup + " could not be written (" + made.reason +
                                 "). Write to the ROM without a backup?";
    if (MessageBoxA(owner, question.c_str(), "Question", MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    // The first write is the one the backup was for; later ones ask no more.
    romFile.backupSettled = true;
    return true;
}

}  // namespace

void StartRomSession(const std::string& path) {
    phase = Phase::Editing;
    WatchRomFile(romFile, path);
    BuildRomMap(romMap, pointers, palettes);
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
    NoteRomWritten(romFile);
    return {result.ok ? RomWriteOutcome::Written : RomWriteOutcome::Failed, result};
}

void BeginRomExitCheck() {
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

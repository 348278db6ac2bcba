// The main window's ROM commands: opening, the group and frame lists, repointing and saving.
#include "ui/main_rom.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "edit/placement.h"
#include "edit/rom_guard.h"
#include "edit/rom_map.h"
#include "gfx/art-buf.h"
#include "res/resource.h"
#include "rom/fix_checksum.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"
#include "ui/canvas_state.h"
#include "ui/canvas_view.h"
#include "ui/dlg_files.h"
#include "ui/dlg_input.h"
#include "ui/main_canvas.h"
#include "ui/main_edit.h"
#include "ui/main_state.h"
#include "ui/rom_writes.h"

namespace {

// When a frame row clicked was last turned down at the question about
// unsaved changes, so the double click it began repoints nothing; a double
// click later than that is a new one.
bool frameChangeDeclined = false;
DWORD frameDeclinedAt = 0;

bool DoubleClickDeclined() {
    if (!frameChangeDeclined) return false;
    frameChangeDeclined = false;
    return GetTickCount() - frameDeclinedAt <= GetDoubleClickTime();
}

void AddRow(HWND hDlg, int list, int32_t value) {
    const std::string row = HexText(value, 6, "");
    SendDlgItemMessageA(hDlg, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
}

int SelectedRow(HWND hDlg, int list) {
    return static_cast<int>(SendDlgItemMessageA(hDlg, list, LB_GETCURSEL, 0, 0));
}

// False when the command ends here: the end of the file could not be
// found, or the main window went away while the position was asked for.
bool AskSavePosition(HWND hDlg, int32_t* position) {
    if (MessageBoxA(hDlg, "Would you like to put this art at the end of the file? (Better)",
                    "Question", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        *position = InputBox(hDlg, "Enter a position to point pointer to");
        return IsWindow(hDlg);
    }
    const IoResult length = RomLength(*position);
    if (length.ok) return true;
    ShowFileError(hDlg, "The art was not saved: the length of the ROM could not be read.",
                  RomPath(), length.reason.c_str());
    return false;
}

bool Ask(HWND hDlg, const std::string& question) {
    return MessageBoxA(hDlg, question.c_str(), "Question", MB_YESNO | MB_ICONWARNING) == IDYES;
}

// The editor stores slots 0..15 only; pixels of higher slots that the
// picture still shows are saved as transparent only when the user says so.
bool MayLoseHighSlots(HWND hDlg, int32_t pixels) {
    if (pixels == 0) return true;
    return Ask(hDlg, "This frame has " + std::to_string(pixels) +
                         " pixels of palette slots above 15, which the editor cannot keep: "
                         "saving makes them transparent. Save it anyway?");
}

// The range check: a frame that would overwrite what the editor knows (the
// header, a pointer table, a palette, another frame), spill over the bytes
// behind its own stored place, or grow the file by more than a megabyte is
// saved only when the user says so. The question about known parts stands
// in for the one about spilling in place. The length is the one last
// known: a file that has since changed is refused before anything is
// written.
bool MaySaveAt(HWND hDlg, const art& frame, int32_t target) {
    const Placement placement =
        CheckPlacement(OpenRomMap(), target, StoredArtSize(frame), {pl1Sel, pl2Sel},
                       OpenRomFile().length, frame.offset);
    if (!placement.hits.empty()) {
        if (!Ask(hDlg, OverwriteQuestion(target, placement.hits))) return false;
    } else if (placement.spill > 0 &&
               !Ask(hDlg,
                    "The changed art is larger than the art stored at its place, so saving "
                    "it there overwrites the bytes behind it.\n\nSave it there anyway?")) {
        return false;
    }
    return !GrowsTooMuch(placement) || Ask(hDlg, GrowthQuestion(target, placement));
}

// Points the entry at offset in memory and in the ROM. A failed write may
// still have reached the file in part, so the entry is then read back from
// it (or keeps its old value when even that fails).
bool SetEntry(HWND hDlg, int32_t offset) {
    pointer& table = pointers[pl1Sel];
    const int32_t old = table.entries[pl2Sel];
    table.entries[pl2Sel] = offset;
    const RomWrite written = WriteToRom(hDlg, [&] { return WritePointer(table, pl2Sel); });
    if (written.outcome != RomWriteOutcome::Written) table.entries[pl2Sel] = old;
    if (written.outcome == RomWriteOutcome::Failed) ReadPointerEntry(table, pl2Sel);
    RemapRom();
    if (written.outcome != RomWriteOutcome::Failed)
        return written.outcome == RomWriteOutcome::Written;
    ShowFileError(hDlg, "The pointer table could not be written.", RomPath(),
                  written.result.reason.c_str());
    return false;
}

// A file over 2 GiB cannot be addressed and is refused, once; one that does
// not look like a ROM image is opened only when the user says so.
bool LooksOpenable(HWND hDlg, const std::string& path) {
    const int64_t length = FileLength(path);
    if (length > kMaxRomLength) {
        const std::string why = "It is too large to be a ROM image: " + std::to_string(length) +
                                " bytes, more than 2 GiB.";
        ShowFileError(hDlg, "The file was not opened.", path.c_str(), why.c_str());
        return false;
    }
    const std::string problem = RomLookProblem(path);
    if (problem.empty()) return true;
    return Ask(hDlg,
               path + " does not look like a 32X ROM image (" + problem + "). Open it anyway?");
}

// A Yes repairs the header only once the file is known to be the one
// opened and, if nothing was written yet, has been backed up.
bool AskChecksumFix(const char* text, const char* caption) {
    if (MessageBoxA(nullptr, text, caption, MB_YESNO | MB_ICONINFORMATION) != IDYES) return false;
    return MayRepairRomAtExit();
}

void TellChecksumNotFixed(const char* text, const char* caption) {
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONINFORMATION);
}

// fbuf as the frame a save stores, in captured; false, with the user told
// or having said No, when it is not to be saved.
bool CaptureForSave(HWND hDlg, art& captured) {
    captured = curArt;
    if (!BufToArt(captured, palettes[pl1Sel], fbuf, artMag, kAllSlots)) {
        ShowFileError(hDlg, "The art was not saved.", RomPath(), kTooLarge);
        return false;
    }
    if (!MayLoseHighSlots(hDlg, CountHighSlotPixels(captured))) return false;
    // The same picture fit the record a moment ago.
    captured = curArt;
    BufToArt(captured, palettes[pl1Sel], fbuf, artMag, kShownSlots);
    DropCaptureTail(captured);
    if (const char* why = CheckArtStorable(captured)) {
        ShowFileError(hDlg, "The art was not saved.", RomPath(), why);
        return false;
    }
    return true;
}

}  // namespace

void UpdatePointers(pointer (&tables)[80], HWND hDlg) {
    const int group = SelectedRow(hDlg, IDC_GROUP_LIST);
    SendDlgItemMessageA(hDlg, IDC_GROUP_LIST, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(hDlg, IDC_FRAME_LIST, LB_RESETCONTENT, 0, 0);
    for (const pointer& table : tables) AddRow(hDlg, IDC_GROUP_LIST, table.address);
    const pointer& frames = tables[pl1Sel];
    const int32_t rows = ListedEntryCount(frames);
    for (int32_t j = 0; j < rows; ++j) AddRow(hDlg, IDC_FRAME_LIST, frames.entries[j]);
    SendDlgItemMessageA(hDlg, IDC_GROUP_LIST, LB_SETCURSEL, group, 0);
}

void OpenRomCmd(HWND hDlg) {
    if (!MayDropChanges(hDlg)) return;
    const std::string path = OpenFileBox(hDlg, "Load a Quillox Rom", kOpenRomFilter);
    if (!path.empty()) OpenRomPath(hDlg, path);
}

// Every Open starts at group 0, frame 0: that is the frame OpenRom reads,
// so what is drawn, listed and saved agree. A group row selected before
// moves to row 0 with it; after the first Open no row is selected.
void OpenRomPath(HWND hDlg, const std::string& path) {
    if (!LooksOpenable(hDlg, path)) return;
    const IoResult opened = OpenRom(path.c_str());
    if (!opened.ok) {
        ShowFileError(hDlg, "The ROM could not be opened for reading and writing.", path.c_str(),
                      opened.reason.c_str());
        return;
    }
    StartRomSession(hDlg, path);
    pl1Sel = 0;
    pl2Sel = 0;
    if (SelectedRow(hDlg, IDC_GROUP_LIST) != LB_ERR) {
        SendDlgItemMessageA(hDlg, IDC_GROUP_LIST, LB_SETCURSEL, 0, 0);
    }
    ShowNewFrame(hDlg);
    UpdatePointers(pointers, hDlg);
    InvalidateArt(hDlg);
    InvalidateColorBoxes(hDlg);
}

// A change of group or frame that the user turns down leaves the list on
// the row being edited.
void SelectGroupCmd(HWND hDlg) {
    const int row = SelectedRow(hDlg, IDC_GROUP_LIST);
    if (!MayDropChanges(hDlg)) {
        if (IsWindow(hDlg)) SendDlgItemMessageA(hDlg, IDC_GROUP_LIST, LB_SETCURSEL, pl1Sel, 0);
        return;
    }
    SendDlgItemMessageA(hDlg, IDC_GROUP_LIST, LB_SETCURSEL, row, 0);
    pl1Sel = (row < 0 || row >= 80) ? 0 : row;
    pl2Sel = 0;
    UpdatePointers(pointers, hDlg);
    UpdateWindow(hDlg);
    InitArt(curArt, pointers[pl1Sel].entries[0]);
    ShowNewFrame(hDlg);
    InvalidateArt(hDlg);
    InvalidateColorBoxes(hDlg);
}

void SelectFrameCmd(HWND hDlg) {
    const int row = SelectedRow(hDlg, IDC_FRAME_LIST);
    frameChangeDeclined = !MayDropChanges(hDlg);
    if (frameChangeDeclined) {
        frameDeclinedAt = GetTickCount();
        if (IsWindow(hDlg)) SendDlgItemMessageA(hDlg, IDC_FRAME_LIST, LB_SETCURSEL, pl2Sel, 0);
        return;
    }
    // A save on the way refilled the list.
    SendDlgItemMessageA(hDlg, IDC_FRAME_LIST, LB_SETCURSEL, row, 0);
    pl2Sel = row < 0 ? 0 : row;
    InitArt(curArt, pointers[pl1Sel].entries[pl2Sel]);
    ShowNewFrame(hDlg);
    InvalidateArt(hDlg);
}

void RepointFrameCmd(HWND hDlg) {
    if (DoubleClickDeclined()) return;
    const int32_t address = InputBox(hDlg, "Enter a new address: ");
    if (!IsWindow(hDlg)) return;
    if (address == -1) {
        MessageBoxA(hDlg, "Invalid Address", nullptr, MB_OK | MB_ICONWARNING);
        return;
    }
    const int row = SelectedRow(hDlg, IDC_FRAME_LIST);
    pl2Sel = row < 0 ? 0 : row;
    // Where no frame can be, the entry is pointed only when the user says so.
    const std::string question = RepointQuestion(OpenRomMap(), address, OpenRomFile().length);
    if (!question.empty() && !Ask(hDlg, question)) return;
    SetEntry(hDlg, address);
    UpdatePointers(pointers, hDlg);
}

void GroupHelpCmd(HWND hDlg) {
    MessageBoxA(hDlg,
                "This is basically just a list of pointers in your quillox rom, each one standing "
                "for art. They each point to more pointers, which are the list of pointers on the "
                "right side, that point to each frame of art.",
                "What is this?", MB_OK | MB_ICONINFORMATION);
}

void FrameHelpCmd(HWND hDlg) {
    MessageBoxA(hDlg,
                "This is a list of pointers that point to 1 frame of art. To edit the art, click "
                "the pointer that points to it, and use the art editor.",
                "What is this?", MB_OK | MB_ICONINFORMATION);
}

// Nothing reaches the ROM unless the whole frame can be stored faithfully,
// and the pointer table changes only after the frame is on disk. The frame
// is captured aside: until it is written, curArt stays the frame fbuf was
// drawn from; once written, curArt is the frame as stored and the canvas
// shows it as a new reading of it would.
bool SaveArt(HWND hDlg) {
    // A stroke held through Alt+S ends first, so what is saved is one step.
    if (mousedown) MouseUp(hDlg);
    // Frame records are half a megabyte each: kept off the stack.
    static art captured, stored;
    if (!CaptureForSave(hDlg, captured)) return false;
    int32_t position;
    if (!AskSavePosition(hDlg, &position)) return false;
    const int32_t target = position == -1 ? captured.offset : position;
    if (target > INT32_MAX - StoredArtSize(captured)) {
        ShowFileError(hDlg, "The art was not saved.", RomPath(),
                      "At that position the frame would end beyond offset 7FFFFFFF.");
        return false;
    }
    if (!MaySaveAt(hDlg, captured, target)) return false;
    stored = captured;
    const RomWrite written = WriteToRom(hDlg, [&] { return WriteArt(stored, position); });
    if (written.outcome == RomWriteOutcome::Refused) return false;
    if (written.outcome == RomWriteOutcome::Failed) {
        ShowFileError(hDlg, "The art could not be written; the pointer table is unchanged.",
                      RomPath(), written.result.reason.c_str());
        return false;
    }
    curArt = stored;
    ShowSavedFrame(hDlg);
    const bool saved = SetEntry(hDlg, target);
    if (saved) MarkArtSaved(hDlg);
    UpdatePointers(pointers, hDlg);
    return saved;
}

bool MayDropChanges(HWND hDlg) {
    // A stroke still held (a key pressed with the button down) counts too.
    if (mousedown) MouseUp(hDlg);
    if (!rom_open || !HasUnsavedArt()) return true;
    const int answer = MessageBoxA(hDlg, "The art has changes that are not saved. Save them first?",
                                   "Quillox Art Editor", MB_YESNOCANCEL | MB_ICONWARNING);
    if (!IsWindow(hDlg)) return false;
    if (answer == IDNO) return true;
    if (answer != IDYES) return false;
    return SaveArt(hDlg) && IsWindow(hDlg);
}

void SaveArtCmd(HWND hDlg) {
    SaveArt(hDlg);
}

// Unsaved changes are asked about before the exit check.
void ExitCmd(HWND hDlg) {
    if (MayDropChanges(hDlg) && IsWindow(hDlg)) DestroyWindow(hDlg);
}

// The exit check is the last thing that touches the ROM: a command still
// running under a box that the window's end closed writes nothing after it.
void DestroyMain() {
    BeginRomExitCheck();
    if (rom_open && MayCheckRomAtExit()) CheckRomSum(AskChecksumFix, TellChecksumNotFixed);
    EndRomWrites();
    PostQuitMessage(0);
}

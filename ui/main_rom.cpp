#include "ui/main_rom.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "gfx/art-buf.h"
#include "res/resource.h"
#include "rom/fix_checksum.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"
#include "ui/dlg_files.h"
#include "ui/dlg_input.h"
#include "ui/dlg_main.h"
#include "ui/main_canvas.h"

namespace {

std::string romPath;

void AddRow(HWND hDlg, int list, int32_t value) {
    char row[16];
    snprintf(row, sizeof row, "%06X", static_cast<unsigned>(value));
    SendDlgItemMessageA(hDlg, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
}

int SelectedRow(HWND hDlg, int list) {
    return static_cast<int>(SendDlgItemMessageA(hDlg, list, LB_GETCURSEL, 0, 0));
}

// Writing in place over a longer encoding would overwrite whatever follows
// the frame read there.
bool MayOverwriteInPlace(HWND hDlg, const art& captured) {
    static art onDisk;
    InitArt(onDisk, captured.offset);
    if (StoredArtSize(captured) <= StoredArtSize(onDisk)) return true;
    return MessageBoxA(hDlg,
                       "The changed art is larger than the art stored at its place, so saving "
                       "it there overwrites the bytes behind it.\n\nSave it there anyway?",
                       "Question", MB_YESNO | MB_ICONWARNING) == IDYES;
}

// False when the end of the file could not be found.
bool AskSavePosition(HWND hDlg, int32_t* position) {
    if (MessageBoxA(hDlg, "Would you like to put this art at the end of the file? (Better)",
                    "Question", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        *position = InputBox("Enter a position to point pointer to");
        return true;
    }
    const IoResult length = RomLength(*position);
    if (length.ok) return true;
    ShowFileError(hDlg, "The art was not saved: the length of the ROM could not be read.",
                  romPath.c_str(), length.reason.c_str());
    return false;
}

// Points the entry at offset in memory and in the ROM. A failed write may
// still have reached the file in part, so the entry is then read back from
// it (or keeps its old value when even that fails).
bool SetEntry(HWND hDlg, int32_t offset) {
    pointer& table = pointers[pl1Sel];
    const int32_t old = table.entries[pl2Sel];
    table.entries[pl2Sel] = offset;
    const IoResult written = WritePointer(table, pl2Sel);
    if (written.ok) return true;
    table.entries[pl2Sel] = old;
    ReadPointerEntry(table, pl2Sel);
    ShowFileError(hDlg, "The pointer table could not be written.", romPath.c_str(),
                  written.reason.c_str());
    return false;
}

bool AskChecksumFix(const char* text, const char* caption) {
    return MessageBoxA(nullptr, text, caption, MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

void TellChecksumNotFixed(const char* text, const char* caption) {
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

const char* RomPath() {
    return romPath.c_str();
}

void UpdatePointers(pointer (&tables)[80], HWND hDlg) {
    const int group = SelectedRow(hDlg, IDC_GROUP_LIST);
    SendDlgItemMessageA(hDlg, IDC_GROUP_LIST, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(hDlg, IDC_FRAME_LIST, LB_RESETCONTENT, 0, 0);
    for (const pointer& table : tables) AddRow(hDlg, IDC_GROUP_LIST, table.address);
    const pointer& frames = tables[pl1Sel];
    for (int j = 0; j < 500; ++j) {
        AddRow(hDlg, IDC_FRAME_LIST, frames.entries[j]);
        if (j + 1 < 500 && frames.entries[j + 1] == 0) break;
    }
    SendDlgItemMessageA(hDlg, IDC_GROUP_LIST, LB_SETCURSEL, group, 0);
}

// Every Open starts at group 0, frame 0: that is the frame OpenRom reads,
// so what is drawn, listed and saved agree. A group row selected before
// moves to row 0 with it; after the first Open no row is selected.
void OpenRomCmd(HWND hDlg) {
    const std::string path = OpenFileBox("Load a Quillox Rom", kOpenRomFilter);
    if (path.empty()) return;
    const IoResult opened = OpenRom(path.c_str());
    if (!opened.ok) {
        ShowFileError(hDlg, "The ROM could not be opened for reading and writing.", path.c_str(),
                      opened.reason.c_str());
        return;
    }
    romPath = path;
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

void SelectGroupCmd(HWND hDlg) {
    const int row = SelectedRow(hDlg, IDC_GROUP_LIST);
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
    pl2Sel = row < 0 ? 0 : row;
    InitArt(curArt, pointers[pl1Sel].entries[pl2Sel]);
    ShowNewFrame(hDlg);
    InvalidateArt(hDlg);
}

void RepointFrameCmd(HWND hDlg) {
    const int32_t address = InputBox("Enter a new address: ");
    if (address == -1) {
        MessageBoxA(hDlg, "Invalid Address", nullptr, MB_OK | MB_ICONWARNING);
        return;
    }
    const int row = SelectedRow(hDlg, IDC_FRAME_LIST);
    pl2Sel = row < 0 ? 0 : row;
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
// and the pointer table changes only after the frame is on disk.
void SaveArtCmd(HWND hDlg) {
    if (!BufToArt(curArt, palettes[pl1Sel], fbuf)) {
        ShowFileError(hDlg, "The art was not saved.", romPath.c_str(), kTooLarge);
        return;
    }
    if (const char* why = CheckArtStorable(curArt)) {
        ShowFileError(hDlg, "The art was not saved.", romPath.c_str(), why);
        return;
    }
    int32_t position;
    if (!AskSavePosition(hDlg, &position)) return;
    const int32_t target = position == -1 ? curArt.offset : position;
    if (target > INT32_MAX - StoredArtSize(curArt)) {
        ShowFileError(hDlg, "The art was not saved.", romPath.c_str(),
                      "At that position the frame would end beyond offset 7FFFFFFF.");
        return;
    }
    if (target == curArt.offset && !MayOverwriteInPlace(hDlg, curArt)) return;
    const IoResult written = WriteArt(curArt, position);
    if (!written.ok) {
        ShowFileError(hDlg, "The art could not be written; the pointer table is unchanged.",
                      romPath.c_str(), written.reason.c_str());
        return;
    }
    SetEntry(hDlg, target);
    UpdatePointers(pointers, hDlg);
}

void ExitCmd(HWND hDlg) {
    DestroyWindow(hDlg);
}

void DestroyMain() {
    if (rom_open) CheckRomSum(AskChecksumFix, TellChecksumNotFixed);
    PostQuitMessage(0);
}

// The one way the window writes to the ROM, and what its checks keep of the ROM file.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "edit/rom_guard.h"
#include "edit/rom_map.h"
#include "rom/io_result.h"

// The one way the window writes to the ROM: a frame save, a repoint, a
// palette write and the checksum repair of the exit check all pass here.
// Before each write the file at the ROM's path must still be the file that
// was opened, with the length last known; before the first write after an
// Open the file is backed up beside itself. After the main window is
// destroyed only the exit check may write, and after it nothing does.

// After a successful Open of path: a new session, its map built. The
// status bar's word of the last session's backup goes with it.
void StartRomSession(HWND hDlg, const std::string& path);
// The open ROM as the window knows it; path is empty before the first Open.
const RomFileState& OpenRomFile();
// What the editor knows lies where in the open ROM.
const RomMap& OpenRomMap();
// Builds the map again from the tables as they now stand: after every
// change of a pointer-table entry.
void RemapRom();

enum class RomWriteOutcome {
    Written,  // the write ran and went through
    Failed,   // the write ran and failed: the caller tells the user
    Refused,  // nothing was written; the user was told why, or the window is gone
};

struct RomWrite {
    RomWriteOutcome outcome;
    IoResult result;  // the write's own, when it ran
};

// Runs write when the checks allow it; owner owns the boxes they show.
RomWrite WriteToRom(HWND owner, const std::function<IoResult()>& write);

// Writes slots 1..15 of palettes[group] through WriteToRom; every palette
// that shares the bytes written takes them.
RomWrite WritePaletteToRom(HWND owner, int32_t group);
// Whether the session has written palettes[group]'s offset and the ROM may
// hold other colours there than the editor shows: an undo or redo of a
// palette change then writes it again.
bool PaletteDiffersFromRom(int32_t group);
// Writes the selected group's palette (slots 1..15) to the ROM; a failure
// is told the user.
void SavePalette(HWND hDlg);

// Path of the open ROM, for messages; empty before the first Open.
const char* RomPath();

// WM_DESTROY of the main window: from now on only the exit check writes.
void BeginRomExitCheck();
// Whether the exit check may run: false, after telling the user (boxes
// without an owner), when the file is no longer the one opened.
bool MayCheckRomAtExit();
// For the exit check's repair, which the checksum code writes itself: the
// same checks and backup as WriteToRom; false when nothing may be written.
bool MayRepairRomAtExit();
// After the exit check: nothing is written any more.
void EndRomWrites();

// The Win32 import and export tests' shared main window, fixture ROM and file helpers.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/pix_fixtures.h"
#include "win32/support/modal_watch.h"

// The main window shared by the tests of this program: created from its
// template on first use, shown so that it paints, never destroyed (its exit
// check would ask about the open ROM).
HWND MainWindow();

// Screen colour (0x00BBGGRR) of a fixture palette slot 0..15: pcolor, then
// the kit's kTestSlots.
uint32_t SlotColor(int slot);

// Writes a small ROM image whose group 0 palette holds kTestSlots and
// opens it through the window's Open command.
void OpenFixtureRom(const std::string& dir);
// File offset of group 0's palette (slot 1) in the fixture ROM.
constexpr long kGroup0Palette = 0x55F0;
// The path of the fixture ROM last opened.
const std::string& FixtureRomPath();

// Names of the files in dir, sorted.
std::vector<std::string> FilesIn(const std::string& dir);

// Sends a command to the window and answers the boxes it opens; true when
// every box came and went as the steps say and no other box appeared.
bool RunCommand(HWND hwnd, int id, std::vector<ModalStep> steps,
                std::vector<ModalSeen>* seen = nullptr);

// A file box action: lists the box's file types (the descriptions of its
// filter pairs) into types, then types path and accepts it.
ModalAction ListFileTypesThenType(std::vector<std::string>* types, const std::string& path);

// Art pixel (x, y) of the editing buffer at the current magnification.
uint32_t ArtPixel(int x, int y);

// Lets the main window paint now, so the preview holds the frame.
void PaintNow(HWND hwnd);

// Holds a file open without sharing, so nobody else can open it.
struct LockedFile {
    HANDLE handle;
    explicit LockedFile(const std::string& path);
    ~LockedFile();
};

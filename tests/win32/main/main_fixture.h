// A fixture ROM and a main window driven through real messages.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/byte_order.h"
#include "support/rom_builder.h"
#include "win32/support/modal_watch.h"

// Layout of the fixture ROM (file offsets).
constexpr uint32_t kRomSize = 0x240000;
constexpr uint32_t kGroup0Table = 0x0804BC;  // also group 16's table
constexpr uint32_t kFrameA = 0x0804C4;       // right behind group 0's two entries
constexpr uint32_t kFrameB = 0x0804E0;
constexpr uint32_t kGroup3Table = 0x0AACCC;
constexpr uint32_t kFrameC = 0x0AACD0;
constexpr uint32_t kGroup0Palette = 0x55F0;
constexpr uint32_t kGroup3Palette = 0x5672;
constexpr uint32_t kSpare = 0x0A0000;  // zeros, free for saving at a typed position

// Frame A: left 0, right 3, top 0, bottom 1; row 0 holds indices 1 2 3 4,
// row 1 holds 5 5 5 5.
std::vector<uint8_t> FrameABytes();
// ROM colour of slot k (1..15) of group 0's palette and of group 3's.
uint16_t Group0Color(int slot);
uint16_t Group3Color(int slot);
// The screen colour a ROM colour is shown in.
uint32_t Screen(uint16_t romColor);

// The fixture ROM; its header checksum and end address are right unless
// staleHeader is set.
RomImage FixtureRom(bool staleHeader = false);

// Closes a box as its close box does.
ModalAction CloseBox();
// The question about unsaved changes, answered No should it come: for
// steps that go on to another frame or ROM whatever the window holds.
ModalStep DropChangesIfAsked();

// Runs the steps while `command` is sent to the window; true when every box
// was met and answered and no other box came.
bool Answered(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, std::vector<ModalStep> steps,
              std::vector<ModalSeen>* seen = nullptr);

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens `file` through File > Open and its file chooser; unsaved
    // changes are dropped.
    void Open(const TempFile& file);
    void Command(int id, int code = 0);
    // Selects a row of a list box as a click does and notifies the window;
    // unsaved changes are dropped.
    void ClickRow(int list, int row);
    std::vector<std::string> Rows(int list);
    int SelectedRow(int list);
    // Moves the cursor to (dx, dy) from the top-left pixel of the canvas's
    // image, 2 pixels inside its outer corner.
    void CursorOnCanvas(int dx, int dy);
    // Puts the cursor there too, dropping the moves the display reports on
    // the way, so that the one move a test sends is the only one between
    // the two points.
    void CursorWithoutMoves(int dx, int dy);
    // The window's client area as painted by the paint pipeline into a
    // memory DC; pixels as 0x00BBGGRR, read with At().
    void Compose();
    // The shot as draw leaves a top-down 32-bit DIB of the client area's
    // size (shotWidth x shotHeight, set before draw runs).
    void Shoot(const std::function<void(HDC dc)>& draw);
    uint32_t At(int x, int y) const;
    RECT ItemRect(int id);
    std::vector<uint8_t> RomBytes() const { return ReadBytes(rom.path); }

    HWND hMain = nullptr;
    TempFile rom;
    std::vector<uint32_t> shot;
    int shotWidth = 0;
    int shotHeight = 0;
};

// Win32 tests of undo and redo.
// Undo and redo through the real main window: each kind of step with the
// editing buffer's pixels checked, the palette with the ROM's bytes, and the
// Edit menu's state.
#include <gtest/gtest.h>

#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "ui/dlg_main.h"
#include "ui/main_state.h"
#include "win32/main/main_fixture.h"

namespace {

using Undo = MainWindowTest;

std::vector<unsigned char> Pixels() {
    return std::vector<unsigned char>(fbuf.data, fbuf.data + fbuf.width * fbuf.height * 4);
}

bool Grayed(HWND hMain, int id) {
    return (GetMenuState(GetMenu(hMain), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

// The art pixel (x, y) of fbuf at the current magnification, every pixel
// of its block the same colour.
uint32_t Block(int x, int y) {
    const uint32_t color = uint32_t(fbuf.GetPixel(x * artMag, y * artMag));
    for (int r = 0; r < artMag; ++r) {
        for (int c = 0; c < artMag; ++c) {
            EXPECT_EQ(uint32_t(fbuf.GetPixel(x * artMag + c, y * artMag + r)), color)
                << "art pixel " << x << "," << y;
        }
    }
    return color;
}

class UndoStroke : public MainWindowTest {
protected:
    // A press at art pixel (x, y) of the canvas, a move to each further
    // point and the release.
    void Stroke(std::vector<POINT> artPixels) {
        const int m = artMag;
        CursorOnCanvas(artPixels[0].x * m + 1, artPixels[0].y * m + 1);
        SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        for (size_t i = 1; i < artPixels.size(); ++i) {
            CursorOnCanvas(artPixels[i].x * m + 1, artPixels[i].y * m + 1);
            SendMessageA(hMain, WM_MOUSEMOVE, MK_LBUTTON, 0);
        }
        SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    }
};

TEST_F(UndoStroke, AStrokeIsOneStepUndoneAndRedoneWhole) {
    EXPECT_TRUE(Grayed(hMain, IDM_UNDO));
    EXPECT_TRUE(Grayed(hMain, IDM_REDO));
    const std::vector<unsigned char> before = Pixels();
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    Stroke({{10, 10}, {12, 10}, {12, 14}});
    const std::vector<unsigned char> after = Pixels();
    ASSERT_NE(after, before);
    EXPECT_FALSE(Grayed(hMain, IDM_UNDO));
    EXPECT_TRUE(Grayed(hMain, IDM_REDO));

    Command(IDM_UNDO, 1);  // Ctrl+Z
    EXPECT_EQ(Pixels(), before);
    EXPECT_TRUE(Grayed(hMain, IDM_UNDO));
    EXPECT_FALSE(Grayed(hMain, IDM_REDO));
    Command(IDM_UNDO);
    EXPECT_EQ(Pixels(), before);

    Command(IDM_REDO, 1);  // Ctrl+Y and Ctrl+Shift+Z
    EXPECT_EQ(Pixels(), after);
    EXPECT_EQ(Block(12, 12), Screen(Group0Color(7)));
    EXPECT_TRUE(Grayed(hMain, IDM_REDO));
}

TEST_F(UndoStroke, TwoStrokesAreTwoSteps) {
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    Stroke({{20, 5}});
    const std::vector<unsigned char> afterFirst = Pixels();
    Command(IDC_COLOR_BOX0 + 9, STN_CLICKED);
    Stroke({{21, 5}, {25, 5}});
    Command(IDM_UNDO);
    EXPECT_EQ(Pixels(), afterFirst);
    Command(IDM_UNDO);
    EXPECT_EQ(Block(20, 5), pcolor);
    Command(IDM_REDO);
    EXPECT_EQ(Block(20, 5), Screen(Group0Color(7)));
    EXPECT_EQ(Block(21, 5), pcolor);
}

// Leaving the canvas ends the stroke and with it the step.
TEST_F(UndoStroke, AStrokeThatLeavesTheCanvasEndsItsStepThere) {
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    CursorOnCanvas(31, 31);
    SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    CursorOnCanvas(400, 31);
    SendMessageA(hMain, WM_MOUSEMOVE, MK_LBUTTON, 0);
    EXPECT_FALSE(Grayed(hMain, IDM_UNDO));
    Command(IDM_UNDO);
    EXPECT_EQ(Block(10, 10), pcolor);
}

// Ctrl+Z with the button still held takes back the stroke so far and ends
// it: moving on paints nothing until the next press.
TEST_F(UndoStroke, UndoWithTheButtonHeldEndsTheStroke) {
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    CursorOnCanvas(31, 31);
    SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    Command(IDM_UNDO, 1);
    EXPECT_EQ(Block(10, 10), pcolor);
    CursorOnCanvas(3 * 12 + 1, 31);
    SendMessageA(hMain, WM_MOUSEMOVE, MK_LBUTTON, 0);
    SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(Block(12, 10), pcolor);
    EXPECT_TRUE(Grayed(hMain, IDM_UNDO));
    EXPECT_FALSE(Grayed(hMain, IDM_REDO));
}

TEST_F(Undo, AShiftIsOneStep) {
    const std::vector<unsigned char> before = Pixels();
    Command(IDM_SHIFT_RIGHT);
    Command(IDM_SHIFT_DOWN, 1);
    const std::vector<unsigned char> shifted = Pixels();
    Command(IDM_UNDO);
    EXPECT_EQ(Block(1, 0), Screen(Group0Color(1)));
    EXPECT_EQ(Block(1, 1), Screen(Group0Color(5)));
    EXPECT_EQ(Block(0, 0), pcolor);
    Command(IDM_UNDO);
    EXPECT_EQ(Pixels(), before);
    Command(IDM_REDO);
    Command(IDM_REDO);
    EXPECT_EQ(Pixels(), shifted);
}

// A shift past the edge loses pixels; undo brings them back.
TEST_F(Undo, UndoBringsBackWhatAShiftPushedOffTheEdge) {
    Command(IDM_SHIFT_LEFT);
    EXPECT_EQ(Block(0, 0), Screen(Group0Color(2)));
    Command(IDM_UNDO);
    EXPECT_EQ(Block(0, 0), Screen(Group0Color(1)));
}

// Slot 5 fills row 1 of frame A. Undo writes the old colour back into the
// ROM, redo the new one, and the canvas follows.
TEST_F(Undo, AColourChangeWrittenToTheRomIsUndoneInTheRom) {
    const std::vector<uint8_t> before = RomBytes();
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, MAKEWPARAM(IDC_COLOR_BOX0 + 5, STN_DBLCLK), 0,
                         {{"Color", PickColor(255, 0, 0)}, {"Error", PressButton(IDYES)}}));
    const std::vector<uint8_t> written = RomBytes();
    ASSERT_EQ(BE16(written, kGroup0Palette + 2 * 4), 0x001F);

    Command(IDM_UNDO);
    EXPECT_EQ(RomBytes(), before);
    EXPECT_EQ(palettes[0].colors[5], int16_t(Group0Color(5)));
    EXPECT_EQ(Block(0, 1), Screen(Group0Color(5)));
    Compose();
    const RECT box = ItemRect(IDC_COLOR_BOX0 + 5);
    EXPECT_EQ(At(box.left + 4, box.top + 4), Screen(Group0Color(5)));

    Command(IDM_REDO);
    EXPECT_EQ(RomBytes(), written);
    EXPECT_EQ(palettes[0].colors[5], 0x001F);
    EXPECT_EQ(Block(0, 1), 0x0000F8u);
}

// Undo writes the palette through the same checks as every write: a ROM
// that grew behind the editor's back is not written, and the box says so.
TEST_F(Undo, UndoWritesNothingToARomChangedFromOutside) {
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, MAKEWPARAM(IDC_COLOR_BOX0 + 5, STN_DBLCLK), 0,
                         {{"Color", PickColor(255, 0, 0)}, {"Error", PressButton(IDYES)}}));
    std::vector<uint8_t> grown = RomBytes();
    grown.resize(grown.size() + 16, 0);
    ASSERT_TRUE(WriteBytes(rom.path, grown));

    std::vector<ModalSeen> seen;
    EXPECT_TRUE(Answered(hMain, WM_COMMAND, IDM_UNDO, 0,
                         {{"Quillox Art Editor", PressButton(IDOK)}}, &seen));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find("Nothing was written to the ROM."), std::string::npos)
        << seen[0].text;
    EXPECT_EQ(RomBytes(), grown);
    EXPECT_EQ(palettes[0].colors[5], int16_t(Group0Color(5)));
}

TEST_F(Undo, AColourChangeKeptInTheEditorIsUndoneThereOnly) {
    const std::vector<uint8_t> before = RomBytes();
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, MAKEWPARAM(IDC_COLOR_BOX0 + 1, STN_DBLCLK), 0,
                         {{"Color", PickColor(0, 255, 0)}, {"Error", PressButton(IDNO)}}));
    EXPECT_EQ(Block(0, 0), 0x00F800u);
    Command(IDM_UNDO);
    EXPECT_EQ(Block(0, 0), Screen(Group0Color(1)));
    EXPECT_EQ(palettes[0].colors[1], int16_t(Group0Color(1)));
    Command(IDM_REDO);
    EXPECT_EQ(palettes[0].colors[1], int16_t(c256to32(0x00FF00)));
    EXPECT_EQ(RomBytes(), before);
}

TEST_F(Undo, ACancelledColourChooserIsNoStep) {
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, MAKEWPARAM(IDC_COLOR_BOX0 + 1, STN_DBLCLK), 0,
                         {{"Color", CloseBox()}}));
    EXPECT_TRUE(Grayed(hMain, IDM_UNDO));
}

// The history survives a zoom: the step is undone in blocks of the new size.
TEST_F(UndoStroke, UndoAfterAZoomBringsBackThePictureAtTheNewMagnification) {
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    Stroke({{1, 0}, {1, 1}});
    Command(IDC_ZOOM_IN);
    ASSERT_EQ(artMag, 4);
    EXPECT_EQ(Block(1, 1), Screen(Group0Color(7)));
    Command(IDM_UNDO);
    EXPECT_EQ(Block(1, 0), Screen(Group0Color(2)));
    EXPECT_EQ(Block(1, 1), Screen(Group0Color(5)));
    Command(IDC_ZOOM_OUT);
    Command(IDC_ZOOM_OUT);
    ASSERT_EQ(artMag, 2);
    Command(IDM_REDO);
    EXPECT_EQ(Block(1, 0), Screen(Group0Color(7)));
    EXPECT_EQ(Block(1, 1), Screen(Group0Color(7)));
    EXPECT_EQ(Block(2, 1), Screen(Group0Color(5)));
}

TEST_F(UndoStroke, SavingKeepsTheHistory) {
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    Stroke({{0, 0}});
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, IDC_SAVE_ART, 0, {{"Question", PressButton(IDYES)}}));
    EXPECT_FALSE(Grayed(hMain, IDM_UNDO));
    Command(IDM_UNDO);
    EXPECT_EQ(Block(0, 0), Screen(Group0Color(1)));
}

TEST_F(UndoStroke, SelectingAFrameOrAGroupOrOpeningARomForgetsTheHistory) {
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    Stroke({{0, 0}});
    ClickRow(IDC_FRAME_LIST, 1);
    EXPECT_TRUE(Grayed(hMain, IDM_UNDO));
    const std::vector<unsigned char> frameB = Pixels();
    Command(IDM_UNDO);
    EXPECT_EQ(Pixels(), frameB);

    Stroke({{0, 0}});
    ClickRow(IDC_GROUP_LIST, 3);
    EXPECT_TRUE(Grayed(hMain, IDM_UNDO));

    Stroke({{0, 0}});
    Command(IDM_UNDO);
    EXPECT_FALSE(Grayed(hMain, IDM_REDO));
    Open(rom);
    EXPECT_TRUE(Grayed(hMain, IDM_UNDO));
    EXPECT_TRUE(Grayed(hMain, IDM_REDO));
}

TEST_F(Undo, EditMenuHintsAreShownInTheStatusBar) {
    SendMessageA(hMain, WM_MENUSELECT, MAKEWPARAM(IDM_UNDO, MF_HILITE), 0);
    EXPECT_STREQ(status, "Undoes the last change to the current art");
    SendMessageA(hMain, WM_MENUSELECT, MAKEWPARAM(IDM_REDO, MF_HILITE), 0);
    EXPECT_STREQ(status, "Redoes the last change that was undone");
    SendMessageA(hMain, WM_EXITMENULOOP, FALSE, 0);
}

TEST_F(Undo, GridLinesCarryACheckMarkWhileTheGridIsOn) {
    auto checked = [&] {
        return (GetMenuState(GetMenu(hMain), IDM_GRID, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    EXPECT_TRUE(checked());
    Command(IDM_GRID);
    EXPECT_FALSE(checked());
    Command(IDM_GRID, 1);
    EXPECT_TRUE(checked());
}

}  // namespace

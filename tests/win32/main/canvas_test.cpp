// Win32 tests of the canvas: painting, strokes, the transparent colour, zoom, grid and shifts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "ui/dlg_main.h"
#include "ui/main_canvas.h"
#include "ui/main_edit.h"
#include "ui/main_state.h"
#include "win32/main/main_fixture.h"

namespace {

using Canvas = MainWindowTest;

// GetMenuState returns all bits set for an id that is not in the menu, so a missing item reads as
// grayed. A check that an item is not grayed therefore also proves it exists.
bool Grayed(HWND hMain, int id) {
    return (GetMenuState(GetMenu(hMain), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

// The 3 x 3 block of fbuf at (x, y) holds colour everywhere.
void ExpectBlock(int x, int y, uint32_t color) {
    // One art pixel at magnification 3. The corner is given in buffer pixels, so callers pass
    // multiples of 3, and the check holds only while the magnification is 3.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(uint32_t(fbuf.GetPixel(x + c, y + r)), color) << x + c << "," << y + r;
        }
    }
}

TEST_F(Canvas, APressPaintsTheArtPixelUnderTheCursorInTheSelectedColour) {
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    // At magnification 3, (4, 7) lies in art pixel (4 / 3, 7 / 3) = (1, 2), whose block starts at
    // (3, 6). mousex and mousey hold that corner, not the raw position.
    CursorOnCanvas(4, 7);
    // The message itself carries position 0, yet the paint must land under the cursor: the handler
    // goes by the cursor set just before, so the order matters.
    SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(mousex, 3);
    EXPECT_EQ(mousey, 6);
    EXPECT_STREQ(status2, "1,2");
    ExpectBlock(3, 6, Screen(Group0Color(7)));
    EXPECT_EQ(uint32_t(fbuf.GetPixel(6, 6)), pcolor);
    // Shown 2 pixels inside the canvas's corner, with the grid over it.
    Compose();
    const RECT canvas = ItemRect(IDC_CANVAS);
    // Column 4 is inside the block that starts at 3 and shows the ink, while column 3 is the
    // block's left edge, where the grid line covers it. The buffer check above found ink in column
    // 3 too, so the grid is drawn on the canvas only.
    EXPECT_EQ(At(canvas.left + 2 + 4, canvas.top + 2 + 7), Screen(Group0Color(7)));
    EXPECT_EQ(At(canvas.left + 2 + 3, canvas.top + 2 + 7), defgrcol);
}

// The canvas's frame around the image is no art pixel: a press there
// paints nothing and the readout is empty; the image's first pixel is (0, 0).
TEST_F(Canvas, TheFrameAroundTheImageIsOutsideAndItsFirstPixelIsTheFirstArtPixel) {
    Command(IDC_COLOR_BOX0 + 9, STN_CLICKED);
    // The whole buffer, at 4 bytes a pixel, so a stray paint anywhere is noticed and not just one
    // near the press.
    const std::vector<unsigned char> before(fbuf.data, fbuf.data + fbuf.width * fbuf.height * 4);
    // The image is 245 by 206 pixels: x = 245 and y = 206 are the first positions past it, and
    // negative ones lie before it.
    for (POINT frame :
         {POINT{-2, -1}, POINT{-1, 10}, POINT{10, -1}, POINT{245, 10}, POINT{10, 206}}) {
        CursorOnCanvas(frame.x, frame.y);
        SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
        EXPECT_STREQ(status2, "") << frame.x << "," << frame.y;
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), fbuf.data));
    CursorOnCanvas(0, 0);
    SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    EXPECT_STREQ(status2, "0,0");
    ExpectBlock(0, 0, Screen(Group0Color(9)));
    // The last position inside. 244 / 3 = 81 and 205 / 3 = 68; the blocks of that column and row
    // are cut off by the image's edge but still count as art pixels.
    CursorOnCanvas(244, 205);
    EXPECT_STREQ(status2, "81,68");
}

TEST_F(Canvas, LeavingTheCanvasEndsTheStroke) {
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    CursorOnCanvas(30, 30);
    SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // x = 260 is beyond the image's 245 columns. The button stays down throughout, so coming back
    // to 60 would paint if the stroke were still active; only the readout follows the cursor.
    CursorOnCanvas(260, 30);
    SendMessageA(hMain, WM_MOUSEMOVE, MK_LBUTTON, 0);
    EXPECT_STREQ(status2, "");
    CursorOnCanvas(60, 30);
    SendMessageA(hMain, WM_MOUSEMOVE, MK_LBUTTON, 0);
    SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    EXPECT_STREQ(status2, "20,10");
    ExpectBlock(30, 30, Screen(Group0Color(7)));
    ExpectBlock(60, 30, pcolor);
}

// One move far from the press paints every art pixel of the line between,
// each touching the one before; nothing else changes.
TEST_F(Canvas, AFastStrokeIsContinuous) {
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    const uint32_t ink = Screen(Group0Color(7));
    // Adding 1 aims at the middle of a block. The strokes run from art pixel (2, 20) to (42, 30),
    // then straight down to (42, 60).
    CursorWithoutMoves(3 * 2 + 1, 3 * 20 + 1);
    SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    CursorWithoutMoves(3 * 42 + 1, 3 * 30 + 1);
    SendMessageA(hMain, WM_MOUSEMOVE, MK_LBUTTON, 0);
    CursorWithoutMoves(3 * 42 + 1, 3 * 60 + 1);
    SendMessageA(hMain, WM_MOUSEMOVE, MK_LBUTTON, 0);
    SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    int painted = 0;
    for (int x = 0; x < 80; ++x) {
        // One sample for each art pixel, over an area wider than the line, so stray ink raises the
        // count as surely as a gap lowers it. The first stroke gives 41 columns and the second 30
        // more rows; the corner (42, 30) is counted once.
        for (int y = 10; y < 70; ++y) painted += uint32_t(fbuf.GetPixel(3 * x, 3 * y)) == ink;
    }
    EXPECT_EQ(painted, 41 + 30);
    // One art pixel in each column from 2 to 42, in the row nearest the line
    // (ties go down), then the column 42 down to row 60.
    for (int x = 2; x <= 42; ++x) {
        // Adding 20, half of the 40 columns, rounds to the nearest row. x = 3 gives 30 / 40 = 0,
        // row 20; x = 4 is the tie at 20.5 and gives 40 / 40 = 1, row 21.
        const int y = 20 + ((x - 2) * 10 + 20) / 40;
        ExpectBlock(3 * x, 3 * y, ink);
    }
    for (int y = 31; y <= 60; ++y) ExpectBlock(3 * 42, 3 * y, ink);
}

TEST_F(Canvas, DrawingWithTheTransparentColourErases) {
    // The command is a toggle, so the test sends it a second time to leave the mode again.
    Command(IDC_DRAW_TRANS);
    EXPECT_TRUE(transActive);
    CursorOnCanvas(1, 1);
    SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    ExpectBlock(0, 0, pcolor);
    Command(IDC_DRAW_TRANS);
    EXPECT_FALSE(transActive);
}

// The current-colour box shows the transparent colour crossed by a red
// stroke, and the status bar says so, through the menus too.
TEST_F(Canvas, DrawingWithTheTransparentColourShowsInTheBoxAndTheStatusBar) {
    Command(IDC_COLOR_BOX0 + 12, STN_CLICKED);
    Command(IDC_DRAW_TRANS);
    EXPECT_STREQ(status, "Drawing with the transparent colour");
    Compose();
    const RECT box = ItemRect(IDC_CUR_COLOR);
    // The mark runs from the bottom left corner to the top right one through the centre. The other
    // two corners are off that line and show the plain transparent colour.
    EXPECT_EQ(At(box.left + 3, box.top + 3), pcolor);
    EXPECT_EQ(At(box.right - 4, box.bottom - 4), pcolor);
    EXPECT_EQ(At(box.left + 1, box.bottom - 2), uint32_t(kTransparentMark));
    EXPECT_EQ(At(box.right - 2, box.top + 1), uint32_t(kTransparentMark));
    EXPECT_EQ(At((box.left + box.right) / 2, (box.top + box.bottom) / 2),
              uint32_t(kTransparentMark));

    // Highlighting a menu item replaces the status text with its help. Leaving the menu must bring
    // back the text of the current drawing mode, not just "Ready".
    SendMessageA(hMain, WM_MENUSELECT, MAKEWPARAM(IDM_OPEN, MF_HILITE), 0);
    EXPECT_STREQ(status, "Opens a Quillox ROM for editing");
    SendMessageA(hMain, WM_EXITMENULOOP, FALSE, 0);
    EXPECT_STREQ(status, "Drawing with the transparent colour");

    Command(IDC_DRAW_TRANS);
    EXPECT_STREQ(status, "Ready");
    Compose();
    // Slot 12 is back in the box, so switching the transparent mode on and off did not lose the
    // selected colour.
    EXPECT_EQ(At((box.left + box.right) / 2, (box.top + box.bottom) / 2), Screen(Group0Color(12)));
}

// "Clr" makes every pixel transparent, as one step that Undo takes back.
TEST_F(Canvas, ClrClearsThePictureAsOneStep) {
    const std::vector<unsigned char> before(fbuf.data, fbuf.data + fbuf.width * fbuf.height * 4);
    // Called directly to see the dialog procedure's own return value, nonzero for a handled
    // message; SendMessageA to a dialog would not report it.
    EXPECT_NE(MAIN_DLG_Func(hMain, WM_COMMAND, MAKEWPARAM(IDC_CLR, BN_CLICKED), 0), 0);
    // Steps of 7 and 5 are no multiples of the magnification 3, so the samples fall on different
    // places within the blocks. ASSERT stops at the first wrong pixel.
    for (int y = 0; y < fbuf.height; y += 7) {
        for (int x = 0; x < fbuf.width; x += 5) ASSERT_EQ(uint32_t(fbuf.GetPixel(x, y)), pcolor);
    }
    ExpectBlock(0, 0, pcolor);
    ExpectBlock(9, 3, pcolor);
    EXPECT_FALSE(transActive);
    // A code of 1 is what WM_COMMAND carries for a keyboard accelerator; a menu choice carries 0.
    // The tests use both forms.
    Command(IDM_UNDO, 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), fbuf.data));
    Command(IDM_REDO, 1);
    ExpectBlock(0, 0, pcolor);
    Command(IDC_CLR);
    // The clear made one step, Undo took it off and Redo put it back, so a count of 1 means this
    // last clear added none.
    EXPECT_EQ(history.undo.size(), 1u) << "a clear of a clear picture is no step";
}

TEST_F(Canvas, ZoomRedrawsTheFrameAndGraysTheMenuItemAtEachLimit) {
    Command(IDC_ZOOM_IN);
    EXPECT_EQ(artMag, 4);
    // Going from 3 to 4 moves the border between the first two art pixels: x = 3 now belongs to
    // the first and x = 4 starts the second.
    EXPECT_EQ(uint32_t(fbuf.GetPixel(4, 0)), Screen(Group0Color(2)));
    EXPECT_EQ(uint32_t(fbuf.GetPixel(3, 0)), Screen(Group0Color(1)));
    while (artMag < 7) Command(IDC_ZOOM_IN);
    EXPECT_FALSE(Grayed(hMain, IDC_ZOOM_IN));
    // Magnification runs from 1 to 8. The item is grayed on reaching the limit, not on the attempt
    // to pass it, and a command sent anyway changes nothing.
    Command(IDC_ZOOM_IN);
    EXPECT_EQ(artMag, 8);
    EXPECT_TRUE(Grayed(hMain, IDC_ZOOM_IN));
    Command(IDC_ZOOM_IN);
    EXPECT_EQ(artMag, 8);
    Command(IDC_ZOOM_OUT);
    EXPECT_FALSE(Grayed(hMain, IDC_ZOOM_IN));
    while (artMag > 2) Command(IDC_ZOOM_OUT, 1);  // Alt+D
    EXPECT_FALSE(Grayed(hMain, IDC_ZOOM_OUT));
    Command(IDC_ZOOM_OUT);
    EXPECT_EQ(artMag, 1);
    EXPECT_TRUE(Grayed(hMain, IDC_ZOOM_OUT));
    Command(IDC_ZOOM_OUT);
    EXPECT_EQ(artMag, 1);
    // At magnification 1 the second art pixel is buffer pixel 1. Finding slot 2 there shows that
    // the art survived all the zooms up and down.
    EXPECT_EQ(uint32_t(fbuf.GetPixel(1, 0)), Screen(Group0Color(2)));
    Command(IDC_ZOOM_IN);
    EXPECT_FALSE(Grayed(hMain, IDC_ZOOM_OUT));
}

TEST_F(Canvas, GridLinesShowOnTheCanvasOnlyAndToggle) {
    Compose();
    const RECT canvas = ItemRect(IDC_CANVAS);
    const RECT preview = ItemRect(IDC_PREVIEW);
    EXPECT_EQ(At(canvas.left + 2, canvas.top + 2), defgrcol);
    EXPECT_EQ(At(canvas.left + 2 + 1, canvas.top + 2 + 1), Screen(Group0Color(1)));
    // The preview shows art pixels at single size and without grid lines: one pixel right and down
    // is already art pixel (1, 1), which has slot 5, while on the canvas the same step stays
    // inside art pixel (0, 0).
    EXPECT_EQ(At(preview.left + 2, preview.top + 2), Screen(Group0Color(1)));
    EXPECT_EQ(At(preview.left + 2 + 1, preview.top + 2 + 1), Screen(Group0Color(5)));
    Command(IDM_GRID, 1);  // Alt+G
    EXPECT_FALSE(grid);
    Compose();
    EXPECT_EQ(At(canvas.left + 2, canvas.top + 2), Screen(Group0Color(1)));
    EXPECT_EQ(uint32_t(fbuf.GetPixel(0, 0)), Screen(Group0Color(1)));
    Command(IDM_GRID);
    EXPECT_TRUE(grid);
}

TEST_F(Canvas, ShiftsMoveTheArtOnePixelAndUncoverTransparency) {
    // Right and then down take art pixel (0, 0) to (1, 1), buffer (3, 3), away from the edges.
    // That is why left and up can bring it back unharmed.
    Command(IDM_SHIFT_RIGHT);
    ExpectBlock(3, 0, Screen(Group0Color(1)));
    ExpectBlock(0, 0, pcolor);
    Command(IDM_SHIFT_DOWN, 1);  // Shift+D
    ExpectBlock(3, 3, Screen(Group0Color(1)));
    ExpectBlock(3, 0, pcolor);
    Command(IDM_SHIFT_LEFT);
    Command(IDM_SHIFT_UP);
    ExpectBlock(0, 0, Screen(Group0Color(1)));
}

TEST_F(Canvas, AClickOnAColourBoxSelectsItsSlot) {
    Command(IDC_COLOR_BOX0 + 12, STN_CLICKED);
    EXPECT_EQ(curCol, 12);
    Compose();
    const RECT current = ItemRect(IDC_CUR_COLOR);
    EXPECT_EQ(At(current.left + 5, current.top + 5), Screen(Group0Color(12)));
    const RECT box = ItemRect(IDC_COLOR_BOX0 + 3);
    EXPECT_EQ(At(box.left + 4, box.top + 4), Screen(Group0Color(3)));
}

// Slot 5 fills row 1 of frame A. The new colour shows at once in the canvas
// and the pixels keep their slot through a later save.
TEST_F(Canvas, ADoubleClickChangesAColourAndSavesItOnYes) {
    // Picked channels are cut to five bits: 255 becomes 31, stored as 0x001F and shown as 31 * 8 =
    // 0xF8. Slot 5 is the fifth word, at offset 2 * 4; the word before it, slot 4, must keep its
    // colour.
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, MAKEWPARAM(IDC_COLOR_BOX0 + 5, STN_DBLCLK), 0,
                         {{"Color", PickColor(255, 0, 0)}, {"Error", PressButton(IDYES)}}));
    std::vector<uint8_t> bytes = RomBytes();
    EXPECT_EQ(BE16(bytes, kGroup0Palette + 2 * 4), 0x001F);
    EXPECT_EQ(BE16(bytes, kGroup0Palette + 2 * 3), Group0Color(4));
    ExpectBlock(0, 3, 0x0000F8);
    ExpectBlock(0, 0, Screen(Group0Color(1)));

    ASSERT_TRUE(Answered(hMain, WM_COMMAND, IDC_SAVE_ART, 0, {{"Question", PressButton(IDYES)}}));
    bytes = RomBytes();
    // A span is left, right, row and a zero byte, followed by its slots: here x = 0 up to but not
    // including 4 on row 1. It starts at 16, after the 8 byte frame header and row 0's span of 4 +
    // 4 bytes.
    const std::vector<uint8_t> row1 = {0x00, 0x04, 0x01, 0x00, 5, 5, 5, 5};
    EXPECT_EQ(Slice(bytes, kRomSize + 16, row1.size()), row1);
}

TEST_F(Canvas, ADoubleClickAnsweredNoChangesTheColourInTheEditorOnly) {
    const std::vector<uint8_t> before = RomBytes();
    // Answering No leaves the ROM's bytes alone, but the buffer and the colour box still take the
    // new colour: green 255 becomes 31 * 8 = 0xF8 in the middle byte, 0x00F800.
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, MAKEWPARAM(IDC_COLOR_BOX0 + 1, STN_DBLCLK), 0,
                         {{"Color", PickColor(0, 255, 0)}, {"Error", PressButton(IDNO)}}));
    EXPECT_EQ(RomBytes(), before);
    ExpectBlock(0, 0, 0x00F800);
    Compose();
    const RECT box = ItemRect(IDC_COLOR_BOX0 + 1);
    EXPECT_EQ(At(box.left + 4, box.top + 4), 0x00F800u);
}

TEST_F(Canvas, ACancelledColourChooserChangesNothing) {
    // The steps name no save question, since a cancelled chooser has no new colour to store.
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, MAKEWPARAM(IDC_COLOR_BOX0 + 1, STN_DBLCLK), 0,
                         {{"Color", CloseBox()}}));
    ExpectBlock(0, 0, Screen(Group0Color(1)));
}

}  // namespace

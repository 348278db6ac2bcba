// Win32 tests of the canvas view scrolled by the wheel.
// The canvas view scrolled by the wheel: painting, the coordinates and the
// grid follow it; it stays within fbuf, survives a zoom at its corner and
// goes back to the top-left with another frame or ROM.
#include <gtest/gtest.h>

#include "app/main.h"
#include "res/resource.h"
#include "ui/canvas_view.h"
#include "ui/dlg_main.h"
#include "ui/main_state.h"
#include "win32/main/main_fixture.h"

namespace {

class View : public MainWindowTest {
protected:
    // Turns the wheel by `notches` (positive: away from the user), with
    // Shift held when `shift`.
    void Wheel(int notches, bool shift = false) {
        const WPARAM keys = shift ? MK_SHIFT : 0;
        SendMessageA(hMain, WM_MOUSEWHEEL, MAKEWPARAM(keys, WORD(short(notches * WHEEL_DELTA))), 0);
    }
    void Tilt(int notches) {
        SendMessageA(hMain, WM_MOUSEHWHEEL, MAKEWPARAM(0, WORD(short(notches * WHEEL_DELTA))), 0);
    }
    void Press(int dx, int dy) {
        CursorOnCanvas(dx, dy);
        SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    }
};

// At magnification 3 a notch is 8 art pixels.
TEST_F(View, TheWheelScrollsDownAndShiftWheelAcrossByWholeArtPixels) {
    CursorOnCanvas(400, 400);  // off the canvas: no readout to follow
    Wheel(-1);
    EXPECT_EQ(viewx, 0);
    EXPECT_EQ(viewy, 8);
    Wheel(-2, true);
    EXPECT_EQ(viewx, 16);
    EXPECT_EQ(viewy, 8);
    Tilt(-1);
    EXPECT_EQ(viewx, 8);
    Wheel(1);
    EXPECT_EQ(viewy, 0);
    // Half a notch and another half make one.
    SendMessageA(hMain, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-WHEEL_DELTA / 2))), 0);
    EXPECT_EQ(viewy, 0);
    SendMessageA(hMain, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-WHEEL_DELTA / 2))), 0);
    EXPECT_EQ(viewy, 8);
}

TEST_F(View, PaintingAndTheCoordinatesFollowTheView) {
    Wheel(-1);
    Wheel(-1, true);
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    Press(3 * 2 + 1, 3 * 1 + 1);
    EXPECT_STREQ(status2, "10,9");
    const uint32_t ink = Screen(Group0Color(7));
    EXPECT_EQ(uint32_t(fbuf.GetPixel(3 * 10, 3 * 9)), ink);
    EXPECT_EQ(uint32_t(fbuf.GetPixel(3 * 2, 3 * 1)), Screen(Group0Color(5)));  // frame A, as it was
    // The canvas shows fbuf from art pixel (8, 8) on, the grid on the edges
    // of its art pixels.
    Compose();
    const RECT canvas = ItemRect(IDC_CANVAS);
    EXPECT_EQ(At(canvas.left + 2 + 3 * 2 + 1, canvas.top + 2 + 3 * 1 + 1), ink);
    EXPECT_EQ(At(canvas.left + 2 + 3 * 2, canvas.top + 2 + 3 * 1 + 1), defgrcol);
    EXPECT_EQ(At(canvas.left + 2 + 3 * 2 + 1, canvas.top + 2 + 3 * 1), defgrcol);
    // The preview is the frame at 1:1 from its corner, as before.
    const RECT preview = ItemRect(IDC_PREVIEW);
    EXPECT_EQ(At(preview.left + 2, preview.top + 2), Screen(Group0Color(1)));
    EXPECT_EQ(At(preview.left + 2 + 10, preview.top + 2 + 9), ink);
}

// A scroll with the cursor over the canvas shows the art pixel now under it.
TEST_F(View, ScrollingUpdatesTheCoordinatesUnderTheCursor) {
    CursorOnCanvas(3 * 4 + 1, 3 * 5 + 1);
    SendMessageA(hMain, WM_MOUSEMOVE, 0, 0);
    EXPECT_STREQ(status2, "4,5");
    Wheel(-1);
    EXPECT_STREQ(status2, "4,13");
}

// A notch from the queue shows the art pixel under the place it carries,
// where the pointer was when the wheel turned.
TEST_F(View, AQueuedNotchShowsTheArtPixelUnderThePlaceItCarries) {
    CursorWithoutMoves(3 * 4 + 1, 3 * 5 + 1);
    SendMessageA(hMain, WM_MOUSEMOVE, 0, 0);
    ASSERT_STREQ(status2, "4,5");
    POINT at;
    ASSERT_TRUE(GetCursorPos(&at));
    PostMessageA(hMain, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-WHEEL_DELTA))),
                 MAKELPARAM(at.x, at.y));
    CursorWithoutMoves(400, 400);  // gone from the canvas before the notch is handled
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, hMain, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE));
    DispatchMessageA(&msg);
    EXPECT_EQ(viewy, 8);
    EXPECT_STREQ(status2, "4,13");
}

// fbuf is 735 x 618 pixels: at magnification 3 the corner goes up to art
// pixel (163, 137), at 8 up to (61, 51).
TEST_F(View, TheViewNeverLeavesTheEditingBuffer) {
    CursorOnCanvas(400, 400);
    Wheel(5);
    Wheel(5, true);
    EXPECT_EQ(viewx, 0);
    EXPECT_EQ(viewy, 0);
    Wheel(-100);
    Wheel(-100, true);
    EXPECT_EQ(viewx, 163);
    EXPECT_EQ(viewy, 137);
    // The canvas's last column and row show fbuf's column 733 and row 616.
    fbuf.SetPixel(733, 616, 0x123456);
    Compose();
    const RECT canvas = ItemRect(IDC_CANVAS);
    EXPECT_EQ(At(canvas.left + 2 + 244, canvas.top + 2 + 205), 0x123456u);
    while (artMag < 8) Command(IDC_ZOOM_IN);
    EXPECT_EQ(viewx, 61);
    EXPECT_EQ(viewy, 51);
}

TEST_F(View, AZoomKeepsTheArtPixelAtTheCorner) {
    CursorOnCanvas(400, 400);
    Wheel(-3);
    Wheel(-5, true);
    ASSERT_EQ(viewx, 40);
    ASSERT_EQ(viewy, 24);
    Command(IDC_ZOOM_IN);
    EXPECT_EQ(viewx, 40);
    EXPECT_EQ(viewy, 24);
    // A notch at magnification 4 is 6 art pixels.
    Wheel(1);
    EXPECT_EQ(viewy, 18);
    Command(IDC_ZOOM_OUT);
    Command(IDC_ZOOM_OUT);
    EXPECT_EQ(viewx, 40);
    EXPECT_EQ(viewy, 18);
}

TEST_F(View, AnotherFrameGroupOrRomStartsAtTheTopLeft) {
    CursorOnCanvas(400, 400);
    Wheel(-1);
    Wheel(-1, true);
    ClickRow(IDC_FRAME_LIST, 1);
    EXPECT_EQ(viewx, 0);
    EXPECT_EQ(viewy, 0);
    Wheel(-1);
    ClickRow(IDC_GROUP_LIST, 3);
    EXPECT_EQ(viewy, 0);
    Wheel(-1);
    Open(rom);
    EXPECT_EQ(viewy, 0);
}

// Undo works on fbuf, wherever the view is.
TEST_F(View, UndoBringsBackAPixelPaintedAtAnOffset) {
    Wheel(-1);
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    Press(3 * 2 + 1, 3 * 1 + 1);
    ASSERT_EQ(uint32_t(fbuf.GetPixel(3 * 2, 3 * 9)), Screen(Group0Color(7)));
    Command(IDM_UNDO);
    EXPECT_EQ(uint32_t(fbuf.GetPixel(3 * 2, 3 * 9)), pcolor);
}

// The program's message loop, for the messages waiting now.
void RunLoopOnce(HWND hMain) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        RouteWheelToCanvas(hMain, msg);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The platform gives a wheel message to the control with the focus. In the
// message loop one turned over the canvas reaches the main window even
// while the group list has the focus; elsewhere it stays with the list.
TEST_F(View, AWheelOverTheCanvasScrollsItWhileAListHasTheFocus) {
    CursorOnCanvas(400, 400);
    RECT canvas;
    GetWindowRect(GetDlgItem(hMain, IDC_CANVAS), &canvas);
    HWND list = GetDlgItem(hMain, IDC_GROUP_LIST);
    SetFocus(list);
    const LPARAM overCanvas = MAKELPARAM(canvas.left + 10, canvas.top + 10);
    PostMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-WHEEL_DELTA))), overCanvas);
    RunLoopOnce(hMain);
    EXPECT_EQ(viewy, 8);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);

    const LPARAM overList = MAKELPARAM(canvas.left - 10, canvas.top + 10);
    PostMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-WHEEL_DELTA))), overList);
    RunLoopOnce(hMain);
    EXPECT_EQ(viewy, 8);
    EXPECT_GT(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
}

}  // namespace

// Win32 tests of what a stroke and each command repaint.
// A stroke and each command repaint only what they changed, and what the
// window then shows is what a repaint of the whole window shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "ui/canvas_state.h"
#include "ui/canvas_view.h"
#include "ui/dlg_main.h"
#include "win32/main/main_fixture.h"

namespace {

class Repaint : public MainWindowTest {
protected:
    // The client area as the window shows it, read back from its surface
    // into the shot that At() reads.
    std::vector<uint32_t> Shown() {
        Shoot([this](HDC dc) {
            HDC window = GetDC(hMain);
            BitBlt(dc, 0, 0, shotWidth, shotHeight, window, 0, 0, SRCCOPY);
            ReleaseDC(hMain, window);
        });
        return shot;
    }

    void MoveAndShow(int dx, int dy) {
        CursorWithoutMoves(dx, dy);
        SendMessageA(hMain, WM_MOUSEMOVE, MK_LBUTTON, 0);
        UpdateWindow(hMain);
    }

    void RepaintWhole() {
        RedrawWindow(hMain, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }

    // Whether the update region holds exactly the pixels of want.
    bool UpdateIs(const std::vector<RECT>& want) {
        HRGN expected = CreateRectRgn(0, 0, 0, 0);
        for (const RECT& r : want) {
            HRGN one = CreateRectRgnIndirect(&r);
            CombineRgn(expected, expected, one, RGN_OR);
            DeleteObject(one);
        }
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(hMain, update, FALSE);
        const bool same = EqualRgn(update, expected) != 0;
        DeleteObject(update);
        DeleteObject(expected);
        return same;
    }

    // Paints a stroke in slot 7, each move shown as it comes; expects the
    // window to show then what a whole repaint shows, and the stroke.
    void ExpectStrokeShownAsAWholeRepaintShows() {
        RepaintWhole();
        const std::vector<uint32_t> before = Shown();
        Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
        UpdateWindow(hMain);
        CursorWithoutMoves(10, 10);
        SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        UpdateWindow(hMain);
        // Short moves, a long one that the stroke joins, and one onto the
        // edge of the image, which cuts its block.
        MoveAndShow(13, 11);
        MoveAndShow(16, 16);
        MoveAndShow(70, 45);
        MoveAndShow(244, 205);
        SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
        UpdateWindow(hMain);
        const std::vector<uint32_t> stroke = Shown();
        RepaintWhole();
        const std::vector<uint32_t> whole = Shown();

        ASSERT_EQ(stroke.size(), whole.size());
        size_t differ = 0;
        for (size_t i = 0; i < whole.size(); ++i) differ += stroke[i] != whole[i];
        EXPECT_EQ(differ, 0u) << "pixels that differ from a whole repaint";
        EXPECT_NE(stroke, before) << "the stroke did not show";
        const RECT canvas = ItemRect(IDC_CANVAS);
        EXPECT_EQ(At(canvas.left + 2 + 70, canvas.top + 2 + 47), Screen(Group0Color(7)));
    }
};

// Commands that repaint part of the window, in an order where each one
// changes what the window shows.
struct PartialRepaint {
    const char* what;
    UINT msg;
    WPARAM wParam;
};
const PartialRepaint kPartialRepaints[] = {
    {"wheel down", WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-WHEEL_DELTA)))},
    {"wheel up", WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(WHEEL_DELTA)))},
    {"wheel right", WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, WORD(short(-WHEEL_DELTA)))},
    {"wheel left", WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, WORD(short(WHEEL_DELTA)))},
    {"zoom in", WM_COMMAND, MAKEWPARAM(IDC_ZOOM_IN, BN_CLICKED)},
    {"zoom out", WM_COMMAND, MAKEWPARAM(IDC_ZOOM_OUT, BN_CLICKED)},
    {"shift right", WM_COMMAND, IDM_SHIFT_RIGHT},
    {"shift down", WM_COMMAND, IDM_SHIFT_DOWN},
    {"shift left", WM_COMMAND, IDM_SHIFT_LEFT},
    {"shift up", WM_COMMAND, IDM_SHIFT_UP},
    {"undo", WM_COMMAND, IDM_UNDO},
    {"redo", WM_COMMAND, IDM_REDO},
    {"pick a colour", WM_COMMAND, MAKEWPARAM(IDC_COLOR_BOX0 + 7, STN_CLICKED)},
    {"draw with the transparent colour", WM_COMMAND, IDC_DRAW_TRANS},
    {"grid off", WM_COMMAND, IDM_GRID},
};

TEST_F(Repaint, EachCommandShowsWhatAWholeRepaintShows) {
    for (const PartialRepaint& step : kPartialRepaints) {
        SCOPED_TRACE(step.what);
        RepaintWhole();
        const std::vector<uint32_t> before = Shown();
        SendMessageA(hMain, step.msg, step.wParam, 0);
        UpdateWindow(hMain);
        const std::vector<uint32_t> shown = Shown();
        RepaintWhole();
        const std::vector<uint32_t> whole = Shown();

        ASSERT_EQ(shown.size(), whole.size());
        size_t differ = 0;
        for (size_t i = 0; i < whole.size(); ++i) differ += shown[i] != whole[i];
        EXPECT_EQ(differ, 0u) << "pixels that differ from a whole repaint";
        EXPECT_NE(shown, before) << "the command showed no change";
    }
}

TEST_F(Repaint, AStrokeShowsWhatAWholeRepaintShows) {
    ExpectStrokeShownAsAWholeRepaintShows();
}

TEST_F(Repaint, AStrokeInAScrolledViewShowsWhatAWholeRepaintShows) {
    SendMessageA(hMain, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, WORD(short(-WHEEL_DELTA))), 0);
    SendMessageA(hMain, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-2 * WHEEL_DELTA))), 0);
    ASSERT_GT(viewx, 0);
    ASSERT_GT(viewy, 0);
    ExpectStrokeShownAsAWholeRepaintShows();
}

TEST_F(Repaint, AMoveAsksForItsBlockItsPreviewPixelAndTheCoordinatesOnly) {
    CursorWithoutMoves(10, 10);
    SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    UpdateWindow(hMain);
    CursorWithoutMoves(31, 22);
    SendMessageA(hMain, WM_MOUSEMOVE, MK_LBUTTON, 0);
    const RECT canvas = ItemRect(IDC_CANVAS);
    const RECT preview = ItemRect(IDC_PREVIEW);
    RECT client;
    GetClientRect(hMain, &client);
    // The line from art pixel (3, 3) to (10, 7): its box of blocks, the
    // same box in the preview, and the field right of the separator.
    const int x0 = canvas.left + 2, y0 = canvas.top + 2;
    const std::vector<RECT> want = {
        {x0 + 9, y0 + 9, x0 + 33, y0 + 24},
        {preview.left + 2 + 3, preview.top + 2 + 3, preview.left + 2 + 11, preview.top + 2 + 8},
        {client.right - 105, client.bottom - 21, client.right, client.bottom},
    };
    EXPECT_TRUE(UpdateIs(want));
    UpdateWindow(hMain);
    SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
}

// The art pixels of fbuf that hold a colour, at magnification 3: their
// box, right and bottom outside it.
RECT PictureBox() {
    RECT box = {kCanvasWidth, kCanvasHeight, -1, -1};
    for (int y = 0; y < fbuf.height / 3; ++y) {
        for (int x = 0; x < fbuf.width / 3; ++x) {
            if (uint32_t(fbuf.GetPixel(3 * x, 3 * y)) == pcolor) continue;
            box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                   std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
        }
    }
    return box;
}

// A shift asks for the blocks of the picture before and after it, and the
// same pixels of the preview, and nothing of the rest of the canvas; its
// undo and redo ask for the same.
TEST_F(Repaint, AShiftAndItsUndoAskForThePictureBeforeAndAfterItOnly) {
    Command(IDM_SHIFT_RIGHT);
    UpdateWindow(hMain);  // the mark of unsaved changes shown
    const RECT before = PictureBox();
    ASSERT_LT(before.left, before.right);
    Command(IDM_SHIFT_RIGHT);
    const RECT art = {before.left, before.top, before.right + 1, before.bottom};
    const RECT canvas = ItemRect(IDC_CANVAS);
    const RECT preview = ItemRect(IDC_PREVIEW);
    const int x0 = canvas.left + 2, y0 = canvas.top + 2;
    const std::vector<RECT> want = {
        {x0 + 3 * art.left, y0 + 3 * art.top, x0 + 3 * art.right, y0 + 3 * art.bottom},
        {preview.left + 2 + art.left, preview.top + 2 + art.top, preview.left + 2 + art.right,
         preview.top + 2 + art.bottom},
    };
    EXPECT_TRUE(UpdateIs(want));
    UpdateWindow(hMain);
    for (const int id : {IDM_UNDO, IDM_REDO}) {
        Command(id);
        EXPECT_TRUE(UpdateIs(want)) << id;
        UpdateWindow(hMain);
    }
}

}  // namespace

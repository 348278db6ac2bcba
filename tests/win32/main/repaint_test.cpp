// A stroke repaints only what it changed, and what the window then shows is
// what a repaint of the whole window shows.
#include <gtest/gtest.h>

#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "ui/canvas_view.h"
#include "ui/dlg_main.h"
#include "win32/main/main_fixture.h"

namespace {

class Repaint : public MainWindowTest {
protected:
    // The client area as the window shows it, read back from its surface
    // into the shot that At() reads.
    std::vector<uint32_t> Shown() {
        RECT client;
        GetClientRect(hMain, &client);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = client.right;
        info.bmiHeader.biHeight = -client.bottom;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HDC window = GetDC(hMain);
        HBITMAP dib = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC dc = CreateCompatibleDC(window);
        HGDIOBJ old = SelectObject(dc, dib);
        BitBlt(dc, 0, 0, client.right, client.bottom, window, 0, 0, SRCCOPY);
        GdiFlush();
        const uint32_t* px = static_cast<const uint32_t*>(bits);
        shot.assign(px, px + size_t(client.right) * client.bottom);
        shotWidth = client.right;
        shotHeight = client.bottom;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(dib);
        ReleaseDC(hMain, window);
        return shot;
    }

    // Puts the cursor at (dx, dy) from the canvas's outer corner, dropping
    // the moves the display reports on the way, so that the one move the
    // test sends is the only one.
    void CursorQuietly(int dx, int dy) {
        RECT canvas;
        GetWindowRect(GetDlgItem(hMain, IDC_CANVAS), &canvas);
        const POINT want = {canvas.left + dx, canvas.top + dy};
        SetCursorPos(want.x, want.y);
        int steady = 0;
        for (int tries = 0; tries < 100 && steady < 3; ++tries) {
            Sleep(10);
            MSG msg;
            while (PeekMessageA(&msg, hMain, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            }
            POINT now = {};
            steady = GetCursorPos(&now) && now.x == want.x && now.y == want.y ? steady + 1 : 0;
        }
        ASSERT_GE(steady, 3) << "the cursor did not move to " << want.x << "," << want.y;
    }

    void MoveAndShow(int dx, int dy) {
        CursorQuietly(dx, dy);
        SendMessageA(hMain, WM_MOUSEMOVE, MK_LBUTTON, 0);
        UpdateWindow(hMain);
    }

    void RepaintWhole() {
        RedrawWindow(hMain, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }

    // The rectangles of the window's update region.
    std::vector<RECT> UpdateRects() {
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(hMain, update, FALSE);
        std::vector<char> data(GetRegionData(update, 0, nullptr));
        std::vector<RECT> rects;
        if (!data.empty() && GetRegionData(update, DWORD(data.size()),
                                           reinterpret_cast<RGNDATA*>(data.data())) != 0) {
            const RGNDATA* rgn = reinterpret_cast<const RGNDATA*>(data.data());
            const RECT* r = reinterpret_cast<const RECT*>(rgn->Buffer);
            rects.assign(r, r + rgn->rdh.nCount);
        }
        DeleteObject(update);
        return rects;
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
        CursorQuietly(10, 10);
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
    CursorQuietly(10, 10);
    SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    UpdateWindow(hMain);
    CursorQuietly(31, 22);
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
    EXPECT_TRUE(UpdateIs(want)) << UpdateRects().size() << " rectangles";
    UpdateWindow(hMain);
    SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
}

}  // namespace

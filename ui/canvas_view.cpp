// Scrolling the canvas's view of fbuf with the wheel, within what fbuf holds.
#include "ui/canvas_view.h"

#include <windowsx.h>

#include <algorithm>

#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "res/resource.h"
#include "rom/rom_file.h"
#include "ui/canvas_state.h"
#include "ui/dlg_common.h"
#include "ui/main_canvas.h"
#include "ui/main_state.h"

int32_t viewx = 0, viewy = 0;

namespace {

// Parts of a notch that the wheel has turned but not yet scrolled by.
int restAcross = 0, restDown = 0;

int32_t MaxViewX() {
    return std::max(0, (fbuf.width - kCanvasWidth) / artMag);
}

int32_t MaxViewY() {
    return std::max(0, (fbuf.height - kCanvasHeight) / artMag);
}

// About 24 screen pixels a notch, in whole art pixels.
int ArtPixelsPerNotch() {
    return std::max(1, 24 / artMag);
}

void ScrollView(HWND hDlg, int32_t dx, int32_t dy) {
    const int32_t x = std::clamp(viewx + dx, 0, MaxViewX());
    const int32_t y = std::clamp(viewy + dy, 0, MaxViewY());
    if (x == viewx && y == viewy) return;
    viewx = x;
    viewy = y;
    InvalidateDlgItem(hDlg, IDC_CANVAS);
    // The art pixel under the cursor is another one now.
    MouseMove(hDlg);
}

}  // namespace

void ResetView() {
    viewx = viewy = 0;
    restAcross = restDown = 0;
}

void ClampView() {
    viewx = std::min(viewx, MaxViewX());
    viewy = std::min(viewy, MaxViewY());
}

void WheelCanvas(HWND hDlg, WPARAM wParam, bool tilt) {
    if (!rom_open) return;
    const bool across = tilt || (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT);
    // Turning the wheel away (a positive delta) scrolls up, or left;
    // tilting it right scrolls right.
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    int& rest = across ? restAcross : restDown;
    rest += tilt ? delta : -delta;
    const int notches = rest / WHEEL_DELTA;
    rest -= notches * WHEEL_DELTA;
    const int32_t step = notches * ArtPixelsPerNotch();
    if (step != 0) ScrollView(hDlg, across ? step : 0, across ? 0 : step);
}

void RouteWheelToCanvas(HWND hMain, MSG& msg) {
    if (msg.message != WM_MOUSEWHEEL && msg.message != WM_MOUSEHWHEEL) return;
    RECT canvas;
    if (!GetWindowRect(GetDlgItem(hMain, IDC_CANVAS), &canvas)) return;
    const POINT at = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (PtInRect(&canvas, at)) msg.hwnd = hMain;
}

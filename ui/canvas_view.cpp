// The canvas's view of fbuf: its scrolling, the cursor over it and what it asks to repaint.
#include "ui/canvas_view.h"

#include <windowsx.h>

#include <algorithm>

#include "edit/art_tools.h"
#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "res/resource.h"
#include "rom/rom_file.h"
#include "ui/canvas_state.h"
#include "ui/dlg_common.h"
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

bool ScrollView(HWND hDlg, int32_t dx, int32_t dy) {
    const int32_t x = std::clamp(viewx + dx, 0, MaxViewX());
    const int32_t y = std::clamp(viewy + dy, 0, MaxViewY());
    if (x == viewx && y == viewy) return false;
    viewx = x;
    viewy = y;
    InvalidateDlgItem(hDlg, IDC_CANVAS);
    return true;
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

bool ScrollByWheel(HWND hDlg, WPARAM wParam, bool tilt) {
    const bool across = tilt || (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT);
    // Turning the wheel away (a positive delta) scrolls up, or left;
    // tilting it right scrolls right.
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    int& rest = across ? restAcross : restDown;
    rest += tilt ? delta : -delta;
    const int notches = rest / WHEEL_DELTA;
    rest -= notches * WHEEL_DELTA;
    const int32_t step = notches * ArtPixelsPerNotch();
    return step != 0 && ScrollView(hDlg, across ? step : 0, across ? 0 : step);
}

void RouteWheelToCanvas(HWND hMain, MSG& msg) {
    if (msg.message != WM_MOUSEWHEEL && msg.message != WM_MOUSEHWHEEL) return;
    RECT canvas;
    if (!GetWindowRect(GetDlgItem(hMain, IDC_CANVAS), &canvas)) return;
    const POINT at = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (PtInRect(&canvas, at)) msg.hwnd = hMain;
}

// Where BlitBuf puts buf for the control: 2 pixels inside its outer corner.
bool ImageRect(HWND hDlg, int id, const FrameBuffer& buf, RECT* image) {
    RECT outer;
    if (!GetDlgItemRect(hDlg, id, &outer)) return false;
    *image = {outer.left + 2, outer.top + 2, outer.left + 2 + buf.width,
              outer.top + 2 + buf.height};
    return true;
}

// Adds the part of buf's image to region, within the control's frame. The
// canvas and the preview draw nothing but that frame, so what lies inside
// it is the main window's alone to repaint: the controls are left out of
// the repaint, each of which would cost a paint of its own.
void AddImagePart(HWND hDlg, int id, const FrameBuffer& buf, PixelRect part, HRGN region) {
    RECT outer;
    if (!GetDlgItemRect(hDlg, id, &outer)) return;
    part = ClipToBuf(part, buf);
    RECT changed = {outer.left + 2 + part.left, outer.top + 2 + part.top,
                    outer.left + 2 + part.right, outer.top + 2 + part.bottom};
    RECT inside = outer;
    InflateRect(&inside, -2, -2);
    if (IsEmpty(part) || !IntersectRect(&changed, &changed, &inside)) return;
    HRGN rect = CreateRectRgnIndirect(&changed);
    CombineRgn(region, region, rect, RGN_OR);
    DeleteObject(rect);
}

uint32_t InkColor() {
    return transActive ? c32to256(c256to32(pcolor)) : c32to256(palettes[pl1Sel].colors[curCol]);
}

void AddCanvasArt(HWND hDlg, PixelRect art, HRGN changed) {
    const PixelRect blocks = {(art.left - viewx) * artMag, (art.top - viewy) * artMag,
                              (art.right - viewx) * artMag, (art.bottom - viewy) * artMag};
    AddImagePart(hDlg, IDC_CANVAS, showbuf, blocks, changed);
}

void AddArtBox(HWND hDlg, PixelRect art, HRGN changed) {
    AddCanvasArt(hDlg, art, changed);
    AddImagePart(hDlg, IDC_PREVIEW, prevbuf, art, changed);
}

void InvalidateArtBox(HWND hDlg, PixelRect art) {
    HRGN changed = CreateRectRgn(0, 0, 0, 0);
    AddArtBox(hDlg, art, changed);
    RedrawWindow(hDlg, nullptr, changed, RDW_INVALIDATE | RDW_NOCHILDREN);
    DeleteObject(changed);
}

// Measured from the image's top-left pixel, 2 pixels inside the canvas's
// outer corner, so the art pixel is the one drawn under the cursor.
CanvasSpot SpotAt(HWND hDlg, POINT screen) {
    RECT canvas;
    if (!GetWindowRect(DlgItem(hDlg, IDC_CANVAS), &canvas)) return {};
    return SpotOnImage(screen.x - canvas.left - 2, screen.y - canvas.top - 2, kCanvasWidth,
                       kCanvasHeight, artMag, {viewx, viewy});
}

CanvasSpot CursorSpot(HWND hDlg) {
    POINT cursor;
    if (!GetCursorPos(&cursor)) return {};
    return SpotAt(hDlg, cursor);
}

// A notch from the message queue carries the pointer's place, the one
// GetMessagePos gives for it; reading the cursor again would ask Wine's
// server and the X server each time. A notch sent by a caller carries
// whatever it was given, so the cursor is read for it.
CanvasSpot WheelSpot(HWND hDlg, LPARAM lParam) {
    const DWORD queued = GetMessagePos();
    const POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (GET_X_LPARAM(queued) != at.x || GET_Y_LPARAM(queued) != at.y) return CursorSpot(hDlg);
    return SpotAt(hDlg, at);
}

void InvalidateArt(HWND hDlg) {
    InvalidateDlgItem(hDlg, IDC_CANVAS);
    InvalidateDlgItem(hDlg, IDC_PREVIEW);
}

void InvalidateColorBoxes(HWND hDlg) {
    for (int id = IDC_COLOR_BOX0; id <= IDC_CUR_COLOR; ++id) {
        InvalidateDlgItem(hDlg, id, ItemRepaint::WithItem);
    }
}

void SelectSlot(HWND hDlg, int32_t slot) {
    curCol = slot;
    InvalidateDlgItem(hDlg, IDC_CUR_COLOR, ItemRepaint::WithItem);
}

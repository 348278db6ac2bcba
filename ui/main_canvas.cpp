// The main window's canvas: painting, strokes, colours, zoom, grid and shifts.
#include "ui/main_canvas.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "edit/art_tools.h"
#include "edit/stroke.h"
#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "res/resource.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/rom_file.h"
#include "ui/canvas_state.h"
#include "ui/canvas_view.h"
#include "ui/dlg_common.h"
#include "ui/main_edit.h"
#include "ui/main_state.h"
#include "ui/main_status.h"
#include "ui/main_tools.h"
#include "ui/rom_writes.h"

namespace {

void FillControl(HWND hDlg, HDC hdc, int id, int16_t romColor) {
    RECT rect;
    if (!GetDlgItemRect(hDlg, id, &rect) || !RectVisible(hdc, &rect)) return;
    HBRUSH brush = CreateSolidBrush(c32to256(romColor));
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// The transparent colour crossed by a red stroke from the bottom-left to
// the top-right corner, so it cannot be taken for slot 0's grey.
void PaintTransparentBox(HWND hDlg, HDC hdc) {
    RECT rect;
    if (!GetDlgItemRect(hDlg, IDC_CUR_COLOR, &rect) || !RectVisible(hdc, &rect)) return;
    HBRUSH brush = CreateSolidBrush(pcolor);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
    // The pen's round ends would reach past the box, outside what a repaint
    // of the box alone redraws.
    const int saved = SaveDC(hdc);
    IntersectClipRect(hdc, rect.left, rect.top, rect.right, rect.bottom);
    HPEN pen = CreatePen(PS_SOLID, 3, kTransparentMark);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, rect.left, rect.bottom - 1, nullptr);
    LineTo(hdc, rect.right - 1, rect.top);
    SelectObject(hdc, old);
    DeleteObject(pen);
    RestoreDC(hdc, saved);
}

// The art pixel of fbuf under the cursor.
ArtPoint Hovered() {
    return {mousex / artMag + viewx, mousey / artMag + viewy};
}

void ShowCoordinates(HWND hDlg, bool inside, HRGN changed) {
    if (inside) {
        const ArtPoint at = Hovered();
        snprintf(status2, sizeof status2, "%i,%i", at.x, at.y);
        AddStatusCoordinates(hDlg, changed);
        return;
    }
    if (status2[0] == '\0') return;
    status2[0] = '\0';
    AddStatusCoordinates(hDlg, changed);
}

// The art pixels of fbuf from a to b (corners of a box): their blocks in
// the canvas, where the view shows them, and their pixels in the preview.
void AddArtPixels(HWND hDlg, ArtPoint a, ArtPoint b, HRGN changed) {
    AddArtBox(
        hDlg,
        {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1},
        changed);
}

// The part of an image that the paint in progress may draw, in the
// buffer's own pixels; false when there is none.
bool VisiblePart(HDC hdc, const RECT& image, PixelRect* part) {
    const int saved = SaveDC(hdc);
    IntersectClipRect(hdc, image.left, image.top, image.right, image.bottom);
    RECT box;
    const int kind = GetClipBox(hdc, &box);
    RestoreDC(hdc, saved);
    if (kind == NULLREGION || kind == ERROR) return false;
    *part = {box.left - image.left, box.top - image.top, box.right - image.left,
             box.bottom - image.top};
    return true;
}

// The art pixel the stroke painted last; none right after the press.
bool strokePainted = false;
ArtPoint strokeLast;

// The art pixel under the cursor, and every one on the line to it from the
// one painted before, so a fast stroke leaves no gaps.
void PaintStroke(HWND hDlg, HRGN changed) {
    const uint32_t color = InkColor();
    const ArtPoint at = Hovered();
    const ArtPoint from = strokePainted ? strokeLast : at;
    if (!strokePainted) {
        DrawArtPixel(fbuf, at.x, at.y, color);
    } else {
        for (ArtPoint p : ArtLine(strokeLast, at)) DrawArtPixel(fbuf, p.x, p.y, color);
    }
    strokePainted = true;
    strokeLast = at;
    AddArtPixels(hDlg, from, at, changed);
}

// A stroke held through the key ends with the step it made, so nothing
// painted after the zoom goes unrecorded.
void Zoom(HWND hDlg, int step) {
    mousedown = 0;
    EndEdit(hDlg);
    const int target = artMag + step;
    if (target >= 1 && target <= 8) {
        if (!BufToArt(curArt, palettes[pl1Sel], fbuf, artMag, kAllSlots)) {
            ShowFileError(hDlg, "The art could not be zoomed.", RomPath(), kTooLarge);
            return;
        }
        fbuf.Clear();
        artMag = target;
        ArtToBuf(curArt, palettes[pl1Sel], fbuf);
        ClampView();
        NoteHighSlots(hDlg);
    }
    DrawMenuBar(hDlg);
    InvalidateDlgItem(hDlg, IDC_CANVAS);
}

// By (dx, dy) art pixels, one undo step. What repaints is what the step
// holds: the art pixels the move changed, the picture before and after it;
// the rest of the canvas shows what it showed.
void Shift(HWND hDlg, int32_t dx, int32_t dy) {
    BeginEdit();
    ShiftBuf(fbuf, long{dx} * artMag, long{dy} * artMag);
    if (EndShiftEdit(hDlg, dx, dy)) InvalidateArtBox(hDlg, NewestStepArt());
}

// A fresh set of white custom colours for every chooser.
bool ChooseScreenColor(HWND hDlg, uint32_t* color) {
    COLORREF custom[16];
    for (COLORREF& c : custom) c = 0xFFFFFF;
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof(CHOOSECOLORA);
    cc.hwndOwner = hDlg;
    cc.hInstance = reinterpret_cast<HWND>(GetModuleHandleA(nullptr));
    cc.rgbResult = *color;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    if (!ChooseColorA(&cc)) return false;
    *color = cc.rgbResult;
    return true;
}

}  // namespace

void ShowNewFrame(HWND hDlg) {
    CancelToolCmd(hDlg);
    ArtToBuf(curArt, palettes[pl1Sel], fbuf);
    ForgetOnion();
    ResetView();
    ForgetEdits(hDlg);
    NoteHighSlots(hDlg);
}

void ShowSavedFrame(HWND hDlg) {
    ArtToBuf(curArt, palettes[pl1Sel], fbuf);
    ClampView();
    InvalidateArt(hDlg);
    NoteHighSlots(hDlg);
}

void NoteHighSlots(HWND hDlg) {
    SetSlotNote(hDlg, CountHighSlotPixels(curArt));
}

void ComposePreview() {
    MagBuf(fbuf, artMag, prevbuf, 1);
}

void InitCanvas(HWND hDlg) {
    SetDialogIcon(hDlg, ICON_SMALL);
    SetDialogIcon(hDlg, ICON_BIG);
    fbuf.Init(kCanvasWidth, kCanvasHeight, 3);
    showbuf.Init(kCanvasWidth, kCanvasHeight);
    prevbuf.Init(61, 85);
    ForgetEdits(hDlg);
    InitTools(hDlg);
}

void PaintMain(HWND hDlg) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hDlg, &ps);
    ComposeMain(hDlg, hdc);
    EndPaint(hDlg, &ps);
}

// Only what the device context lets the paint draw is composed and shown;
// outside it the window already shows what the whole pipeline would.
void ComposeMain(HWND hDlg, HDC hdc) {
    DrawMainStatusBar(hDlg, hdc);
    const int64_t left = int64_t{viewx} * artMag, top = int64_t{viewy} * artMag;
    RECT canvas, preview;
    PixelRect canvasPart, previewPart;
    const bool showCanvas =
        ImageRect(hDlg, IDC_CANVAS, showbuf, &canvas) && VisiblePart(hdc, canvas, &canvasPart);
    const bool showPreview =
        ImageRect(hDlg, IDC_PREVIEW, prevbuf, &preview) && VisiblePart(hdc, preview, &previewPart);
    if (showCanvas && grid) CopyGridBufPart(fbuf, left, top, showbuf, defgrcol, artMag, canvasPart);
    if (showCanvas && !grid) CopyBufPart(fbuf, left, top, showbuf, canvasPart);
    if (showCanvas) ComposeCanvasExtras(canvasPart);
    if (showPreview) ShrinkBufPart(fbuf, artMag, prevbuf, previewPart);
    if (showCanvas) BlitBuf(hdc, showbuf, canvas, canvasPart);
    if (showPreview) BlitBuf(hdc, prevbuf, preview, previewPart);
    PaintColorBoxes(hDlg, hdc);
}

void BlitBuf(HWND hDlg, HDC hdc, FrameBuffer& buf, int id) {
    RECT image;
    if (!ImageRect(hDlg, id, buf, &image)) return;
    BlitBuf(hdc, buf, image, WholeOf(buf));
}

// Rows are stored bottom-up, so the source's y is counted from the bottom.
void BlitBuf(HDC hdc, FrameBuffer& buf, const RECT& image, PixelRect part) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = buf.width;
    info.bmiHeader.biHeight = buf.height;  // positive: rows bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(buf.bytesPerPixel * 8);
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = buf.width * buf.height * buf.bytesPerPixel;
    SetDIBitsToDevice(hdc, image.left + part.left, image.top + part.top, part.right - part.left,
                      part.bottom - part.top, part.left, buf.height - part.bottom, 0, buf.height,
                      buf.data, &info, DIB_RGB_COLORS);
}

void PaintColorBoxes(HWND hDlg, HDC hdc) {
    const palette& pal = palettes[pl1Sel];
    for (int slot = 0; slot < 16; ++slot) {
        FillControl(hDlg, hdc, IDC_COLOR_BOX0 + slot, pal.colors[slot]);
    }
    if (transActive) {
        PaintTransparentBox(hDlg, hdc);
        return;
    }
    FillControl(hDlg, hdc, IDC_CUR_COLOR, pal.colors[curCol]);
}

void MouseDown(HWND hDlg, WPARAM keys) {
    mousedown = 1;
    strokePainted = false;
    if (rom_open && ToolPress(hDlg, keys)) return;
    if (rom_open) BeginEdit();
    SendMessageA(hDlg, WM_MOUSEMOVE, 0, 0);
}

void MouseUp(HWND hDlg, WPARAM keys) {
    mousedown = 0;
    ToolRelease(hDlg, keys);
    EndEdit(hDlg);
}

// The cursor is read from the screen, not from the message, so the press
// above can paint through a WM_MOUSEMOVE without coordinates.
void MouseMove(HWND hDlg, WPARAM keys) {
    if (rom_open) MouseMoveAt(hDlg, keys, CursorSpot(hDlg));
}

void MouseMoveAt(HWND hDlg, WPARAM keys, const CanvasSpot& spot) {
    mousex = (spot.art.x - viewx) * artMag;
    mousey = (spot.art.y - viewy) * artMag;
    const bool inside = spot.inside;
    // What the move changes is asked for in one request, each being a round
    // trip to the Wine server; without the controls, since no control lies
    // over the status bar and the canvas and preview draw only their frames.
    HRGN changed = CreateRectRgn(0, 0, 0, 0);
    ShowCoordinates(hDlg, inside, changed);
    if (mousedown && !inside) {
        mousedown = 0;
        DropDrag(hDlg, changed);
        EndEdit(hDlg);
    }
    if (mousedown && currentTool == Tool::kPencil) PaintStroke(hDlg, changed);
    if (mousedown && currentTool != Tool::kPencil) ToolDrag(hDlg, spot, keys, changed);
    RECT box;
    if (GetRgnBox(changed, &box) != NULLREGION) {
        RedrawWindow(hDlg, nullptr, changed, RDW_INVALIDATE | RDW_NOCHILDREN);
    }
    DeleteObject(changed);
}

void WheelCanvas(HWND hDlg, WPARAM wParam, LPARAM lParam, bool tilt) {
    if (rom_open && ScrollByWheel(hDlg, wParam, tilt))
        MouseMoveAt(hDlg, 0, WheelSpot(hDlg, lParam));
}

void PickColorCmd(HWND hDlg, int id) {
    SelectSlot(hDlg, id - IDC_COLOR_BOX0);
}

// The editing buffer is captured with the old palette and drawn again with the
// new one, so pixels of the changed slot take the new colour instead of being
// captured later as a colour the palette no longer holds.
bool RecolorFrame(HWND hDlg, const palette& changed, const char* failure) {
    if (!BufToArt(curArt, palettes[pl1Sel], fbuf, artMag, kAllSlots)) {
        ShowFileError(hDlg, failure, RomPath(), kTooLarge);
        return false;
    }
    palettes[pl1Sel] = changed;
    ArtToBuf(curArt, palettes[pl1Sel], fbuf);
    NoteHighSlots(hDlg);
    return true;
}

void EditColorCmd(HWND hDlg, int id) {
    const int slot = id - IDC_COLOR_BOX0;
    palette changed = palettes[pl1Sel];
    uint32_t color = c32to256(changed.colors[slot]);
    if (!ChooseScreenColor(hDlg, &color)) return;
    changed.colors[slot] = c256to32(color);
    const bool changedFrame = RunEdit(
        hDlg,
        [&] {
            if (!RecolorFrame(hDlg, changed, "The colour was not changed.")) return false;
            const bool toRom = MessageBoxA(hDlg, "Would you like to save these changes to the ROM?",
                                           nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
            if (toRom) SavePalette(hDlg);
            return true;
        },
        EditKind::kColors);
    if (!changedFrame) return;
    InvalidateArt(hDlg);
    InvalidateColorBoxes(hDlg);
}

void ZoomInCmd(HWND hDlg) {
    Zoom(hDlg, +1);
}
void ZoomOutCmd(HWND hDlg) {
    Zoom(hDlg, -1);
}

void GridCmd(HWND hDlg) {
    grid = !grid;
    InvalidateArt(hDlg);
}

void ShiftUpCmd(HWND hDlg) {
    Shift(hDlg, 0, -1);
}
void ShiftDownCmd(HWND hDlg) {
    Shift(hDlg, 0, 1);
}
void ShiftLeftCmd(HWND hDlg) {
    Shift(hDlg, -1, 0);
}
void ShiftRightCmd(HWND hDlg) {
    Shift(hDlg, 1, 0);
}

void DrawTransCmd(HWND hDlg) {
    transActive = !transActive;
    InvalidateDlgItem(hDlg, IDC_CUR_COLOR, ItemRepaint::WithItem);
    ShowRestingStatus(hDlg);
}

// The canvas's view of fbuf: its scrolling, the cursor over it and what it asks to repaint.
#pragma once
#include <windows.h>

#include <cstdint>

#include "edit/art_tools.h"
#include "gfx/framebuffer.h"

// What the canvas shows of fbuf, in pixels.
constexpr int kCanvasWidth = 245;
constexpr int kCanvasHeight = 206;

// The art pixel of fbuf at the canvas's top-left corner. It stays (0, 0)
// until the wheel scrolls the view, and never lets the canvas show more
// than fbuf holds.
extern int32_t viewx, viewy;

// Back to the top-left corner: another frame, group or ROM.
void ResetView();
// After a zoom: the same art pixel at the corner, as far as fbuf allows.
void ClampView();
// WM_MOUSEWHEEL scrolls up and down, or with Shift left and right;
// WM_MOUSEHWHEEL (tilt) left and right. True when the view moved.
bool ScrollByWheel(HWND hDlg, WPARAM wParam, bool tilt);
// A wheel message whose cursor is over the canvas goes to the main window,
// whichever control has the focus (a list would scroll itself instead).
void RouteWheelToCanvas(HWND hMain, MSG& msg);

// Where BlitBuf puts buf for the control: 2 pixels inside its outer corner.
bool ImageRect(HWND hDlg, int id, const FrameBuffer& buf, RECT* image);
// Adds the part of buf's image to region, within the control's frame.
void AddImagePart(HWND hDlg, int id, const FrameBuffer& buf, PixelRect part, HRGN region);
// Adds the blocks of a box of fbuf's art pixels, where the view shows
// them on the canvas, to the region of what is to be repainted.
void AddCanvasArt(HWND hDlg, PixelRect art, HRGN changed);
// Adds a box of fbuf's art pixels: their blocks on the canvas, where the
// view shows them, and their pixels in the preview.
void AddArtBox(HWND hDlg, PixelRect art, HRGN changed);
// Repaints such a box, asked for in one request.
void InvalidateArtBox(HWND hDlg, PixelRect art);
// The art pixel of fbuf under the cursor, and whether it is on the canvas's
// image.
CanvasSpot CursorSpot(HWND hDlg);
// The same for a wheel message, from the pointer's place it carries.
CanvasSpot WheelSpot(HWND hDlg, LPARAM lParam);
// What the tools paint with: the selected slot's colour, or the
// transparent colour while drawing with it.
uint32_t InkColor();
// Repaints the canvas and the preview.
void InvalidateArt(HWND hDlg);
// Repaints the colour boxes and the current-colour box.
void InvalidateColorBoxes(HWND hDlg);
// Makes slot (0..15) the current one and repaints the current-colour box.
void SelectSlot(HWND hDlg, int32_t slot);

// The main window's canvas, preview and colour boxes: their paint and their commands.
#pragma once
#include <windows.h>

#include "edit/art_tools.h"
#include "gfx/framebuffer.h"
#include "rom/quillox_palette.h"

// The stroke across the current-colour box while drawing with the
// transparent colour (a screen colour: red).
constexpr COLORREF kTransparentMark = 0x0000FF;

// Why a capture of fbuf into curArt failed.
constexpr char kTooLarge[] =
    "The picture has too many spans or too long a run of pixels to be a frame.";

// Icons and the three pixel buffers; run once from WM_INITDIALOG.
void InitCanvas(HWND hDlg);
// WM_PAINT: the pipeline for the invalid part of the window.
void PaintMain(HWND hDlg);
// Status bar, canvas, preview and colour boxes, composed and drawn as far
// as hdc's clipping lets them show.
void ComposeMain(HWND hDlg, HDC hdc);
// The whole preview from fbuf, as the exports read it.
void ComposePreview();
// Draws buf unscaled, 2 pixels inside the control's outer top-left corner.
void BlitBuf(HWND hDlg, HDC hdc, FrameBuffer& buf, int id);
void PaintColorBoxes(HWND hDlg, HDC hdc);
// Repaints the canvas and the preview.
void InvalidateArt(HWND hDlg);
// Repaints the colour boxes and the current-colour box.
void InvalidateColorBoxes(HWND hDlg);
// Writes the selected group's palette (slots 1..15) to the ROM; a failure
// is told the user.
void SavePalette(HWND hDlg);
// Redraws fbuf from curArt with the selected group's palette, for a frame
// just read: a line or box being dragged is dropped, the view goes back to
// the top-left and the history is forgotten.
void ShowNewFrame(HWND hDlg);
// Redraws fbuf from curArt just saved, keeping the view and the history.
void ShowSavedFrame(HWND hDlg);
// Tells in the status bar how many pixels of curArt use palette slots
// above 15.
void NoteHighSlots(HWND hDlg);
// Gives the selected group the changed palette and draws the frame again
// through it (captured into curArt first), so every pixel keeps its slot
// and shows the slot's new colour. Leaves an undo step open for the caller
// to end. False, with the user told (failure heads the message) and nothing
// changed, when the picture does not fit a frame record.
bool RecolorFrame(HWND hDlg, const palette& changed, const char* failure);

// The mouse over the main window; keys are the message's MK_ flags.
void MouseDown(HWND hDlg, WPARAM keys = 0);
void MouseUp(HWND hDlg, WPARAM keys = 0);
void MouseMove(HWND hDlg, WPARAM keys = 0);
// The art pixel of fbuf under the cursor, and whether it is on the canvas's
// image.
CanvasSpot CursorSpot(HWND hDlg);
// What the tools paint with: the selected slot's colour, or the
// transparent colour while drawing with it.
uint32_t InkColor();
// Adds the blocks of a box of fbuf's art pixels, where the view shows
// them on the canvas, to the region of what is to be repainted.
void AddCanvasArt(HWND hDlg, PixelRect art, HRGN changed);

void PickColorCmd(HWND hDlg, int id);
void EditColorCmd(HWND hDlg, int id);
void ZoomInCmd(HWND hDlg);
void ZoomOutCmd(HWND hDlg);
void GridCmd(HWND hDlg);
void ShiftUpCmd(HWND hDlg);
void ShiftDownCmd(HWND hDlg);
void ShiftLeftCmd(HWND hDlg);
void ShiftRightCmd(HWND hDlg);
void DrawTransCmd(HWND hDlg);

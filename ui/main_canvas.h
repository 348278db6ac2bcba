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
// The same for the pixels of buf inside part only, its image at image (the
// control's, as ImageRect gives it): what a partial repaint draws.
void BlitBuf(HDC hdc, FrameBuffer& buf, const RECT& image, PixelRect part);
void PaintColorBoxes(HWND hDlg, HDC hdc);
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
// and shows the slot's new colour; the caller makes it part of an undo
// step. False, with the user told (failure heads the message) and nothing
// changed, when the picture does not fit a frame record.
bool RecolorFrame(HWND hDlg, const palette& changed, const char* failure);

// The mouse over the main window; keys are the message's MK_ flags.
void MouseDown(HWND hDlg, WPARAM keys = 0);
void MouseUp(HWND hDlg, WPARAM keys = 0);
void MouseMove(HWND hDlg, WPARAM keys = 0);
// The same with the cursor at spot.
void MouseMoveAt(HWND hDlg, WPARAM keys, const CanvasSpot& spot);

// WM_MOUSEWHEEL and WM_MOUSEHWHEEL: the view scrolls, and a stroke in
// progress goes on over the art pixel now under the cursor, which lParam
// carries.
void WheelCanvas(HWND hDlg, WPARAM wParam, LPARAM lParam, bool tilt);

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

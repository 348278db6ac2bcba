// The Tools menu: the current tool, its keys, its drags and their preview on the canvas.
#pragma once
#include <windows.h>

#include "edit/art_tools.h"
#include "gfx/framebuffer.h"

// The tool the left button works with on the canvas, one at a time.
enum class Tool { kPencil, kFill, kLine, kRect, kPick };
extern Tool currentTool;
// View > Onion skin: the previous frame shows faintly on the canvas.
extern bool onionSkin;

// Pencil at start, no onion skin.
void InitTools(HWND hDlg);
// The current tool's name, for the status bar.
const char* ToolName();

// The left button went down over the window: true when the current tool
// takes the press itself (every tool but the pencil).
bool ToolPress(HWND hDlg, WPARAM keys);
// The cursor moved to spot with the button held.
void ToolDrag(HWND hDlg, const CanvasSpot& spot, WPARAM keys, HRGN changed);
// The button came up: a line or a box being dragged is drawn.
void ToolRelease(HWND hDlg, WPARAM keys);
// Drops a line or a box being dragged (the cursor left the canvas), the
// picture unchanged.
void DropDrag(HWND hDlg, HRGN changed);
// The right button went down: the slot under the cursor becomes current.
void PickAtCursor(HWND hDlg);
// Draws over the part of showbuf that a paint shows what the canvas adds
// to the picture: the onion skin and a line or box being dragged.
void ComposeCanvasExtras(PixelRect part);

// The previous frame is read again at the next paint: another frame,
// group or ROM.
void ForgetOnion();

// A key message that the main window's accelerators may take: not a
// letter or Esc without Ctrl and Alt that is meant for another window, an
// edit control, or a window disabled under a box.
bool KeyForMainWindow(HWND hMain, const MSG& msg);

void PencilToolCmd(HWND hDlg);  // IDM_TOOL_PENCIL
void FillToolCmd(HWND hDlg);    // IDM_TOOL_FILL
void LineToolCmd(HWND hDlg);    // IDM_TOOL_LINE
void RectToolCmd(HWND hDlg);    // IDM_TOOL_RECT
void PickToolCmd(HWND hDlg);    // IDM_TOOL_PICK
void CancelToolCmd(HWND hDlg);  // IDM_TOOL_CANCEL
void FlipHorizontalCmd(HWND hDlg);
void FlipVerticalCmd(HWND hDlg);
void OnionSkinCmd(HWND hDlg);
void ClearArtCmd(HWND hDlg);  // IDC_CLR

// The main window's status bar: painting it, its texts and the menu hints.
#pragma once
#include <windows.h>

#include <cstdint>

// Paints the status bar into the device context of the paint in progress.
void DrawMainStatusBar(HWND hDlg, HDC hdc);
// Asks for the bottom 21 pixels of the client area to be repainted.
void InvalidateStatusBar(HWND hDlg);
// Adds the bar's coordinate field, right of its separator, to the region
// of what is to be repainted.
void AddStatusCoordinates(HWND hDlg, HRGN region);
// Shows text at the left of the status bar (cut to what status holds).
void SetStatusText(HWND hDlg, const char* text);
// How many pixels of the frame use palette slots above 15, shown right of
// the hint; empty for none.
extern char slotNote[64];
// Shows beside the hint how many pixels of the frame use palette slots
// above 15, or nothing for none.
void SetSlotNote(HWND hDlg, int32_t pixels);
// Shows "Unsaved changes" beside the hint while unsaved is true.
void SetUnsavedMark(HWND hDlg, bool unsaved);
// Names the current tool left of the coordinates (a text that lives on).
void SetToolName(HWND hDlg, const char* name);
// WM_MENUSELECT: the highlighted item's hint (none for an item without
// one) in place of the status text while the menu is open.
void MenuSelectHint(HWND hDlg, WPARAM wParam, const char* hint);
void ExitMenuHint(HWND hDlg);
// What the bar says outside the menus: "Ready", or while drawing with the
// transparent colour "Drawing with the transparent colour".
void ShowRestingStatus(HWND hDlg);

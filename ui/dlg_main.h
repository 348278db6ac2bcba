#pragma once
#include <windows.h>

#include <cstdint>

INT_PTR CALLBACK MAIN_DLG_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

// The main window's own state.
extern char status[128];   // hint at the left of the status bar
extern char status2[100];  // art coordinates at the right of the status bar
extern bool grid;
extern int32_t pl1Sel;  // selected group, 0..79
extern int32_t pl2Sel;  // selected frame of that group
extern bool transActive;

// A control's outer rectangle in the main window's client coordinates;
// false when the control does not exist or its rectangle cannot be read.
bool GetDlgItemRect(HWND hDlg, int id, RECT* rect);
// Asks for one control to be repainted (without erasing) at the next paint.
void InvalidateDlgItem(HWND hDlg, int id);
// Repaints the canvas and the preview.
void InvalidateArt(HWND hDlg);

// Error box owned by the main window: "<what>\n\n<path>\n\n<reason>".
// The reason is an IoResult's, or a short cause of the window's own.
void ShowFileError(HWND hDlg, const char* what, const char* path, const char* reason);

// The main window's own state and its one error box.
#pragma once
// The main window's own state and its one error box, below every handler
// that uses them and the dialog procedure that routes to the handlers.
#include <windows.h>

#include <cstdint>

extern char status[128];   // hint at the left of the status bar
extern char status2[100];  // art coordinates at the right of the status bar
extern bool grid;
extern int32_t pl1Sel;  // selected group, 0..79
extern int32_t pl2Sel;  // selected frame of that group
extern bool transActive;

// Error box owned by the main window: "<what>\n\n<path>\n\n<reason>".
// The reason is an IoResult's, or a short cause of the window's own.
void ShowFileError(HWND hDlg, const char* what, const char* path, const char* reason);

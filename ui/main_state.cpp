// The main window's own state.
#include "ui/main_state.h"

#include <cstdio>

// Starting values for state the window's handlers share, and the error box they use.
char status[128] = "Ready";
char status2[100] = "0,0";
bool grid = true;
int32_t pl1Sel = 0;
int32_t pl2Sel = 0;
bool transActive = false;

void ShowFileError(HWND hDlg, const char* what, const char* path, const char* reason) {
    char text[800];
    // Longer text is cut to 799 characters.
    snprintf(text, sizeof text, "%s\n\n%s\n\n%s", what, path, reason);
    MessageBoxA(hDlg, text, "Quillox Art Editor", MB_OK | MB_ICONERROR);
}

// The end-to-end tool's view of the editor's windows and their controls on the screen.
#pragma once
// Finding the editor's windows from outside and telling the script where
// their controls are on the screen, as "name x y" lines.
#include <windows.h>

HWND MainWindow();
RECT ScreenRect(HWND hwnd);
// A visible dialog whose caption is exactly `caption`.
HWND FindBox(const char* caption);

// quillox-e2e-tool locate [GROUP]: the group's row, the paint colour, the
// points of the stroke, the status bar.
int Locate(int group);
// quillox-e2e-tool locate-import: the controls of the bitmap import dialog.
int LocateImport();
// quillox-e2e-tool locate-player: the frame player's Play/Pause and ">".
int LocatePlayer();
// quillox-e2e-tool locate-box CAPTION: a message box's buttons.
int LocateBox(const char* caption);
// quillox-e2e-tool idle: returns once the editor takes messages again.
int Idle();
// quillox-e2e-tool rows: prints the row counts of the lists, "groups N frames M".
int Rows();
// quillox-e2e-tool active CAPTION: returns once that window has the keyboard.
int Active(const char* caption);
// quillox-e2e-tool text CAPTION: prints the text of the message box.
int Text(const char* caption);

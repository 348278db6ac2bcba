// The question about unsaved changes before the picture is replaced or the window closes.
#pragma once
#include <windows.h>

// Before anything replaces the picture (another frame or group, another
// ROM, the end of the program): when it holds changes that are not saved,
// asks whether to save them first. True when the caller may go on: No, or
// Yes and the frame was saved. False when the user cancelled, the save did
// not go through, or the window went away meanwhile.
bool MayDropChanges(HWND hDlg);

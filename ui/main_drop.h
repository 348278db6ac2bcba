// Files dropped on the main window or named on its command line, each opened as its kind.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Files given to the main window from outside: dropped on it, or named on
// the editor's command line (as Windows names a file dropped on the .exe
// or opened with it). A ROM opens as the Open command opens a chosen file,
// a BMP or PNG opens the bitmap import dialog with it chosen, a palette
// file is imported as by "Import palette..."; anything else is refused with
// a message naming it. Of several files the first is taken and the user is
// told so.
void AcceptDroppedFiles(HWND hDlg);
void DropFiles(HWND hDlg, HDROP drop);  // WM_DROPFILES; releases the drop
void OpenNamedFiles(HWND hDlg, const std::vector<std::string>& paths);

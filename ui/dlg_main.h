// The main window's dialog procedure.
#pragma once
#include <windows.h>

// The main window's dialog procedure: it routes every message and command
// to its handler.
INT_PTR CALLBACK MAIN_DLG_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

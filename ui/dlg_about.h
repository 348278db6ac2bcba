// The About box.
#pragma once
#include <windows.h>

INT_PTR CALLBACK ABOUT_DLG_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

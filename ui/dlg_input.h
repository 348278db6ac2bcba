#pragma once
#include <windows.h>

#include <cstdint>

// Modal box that asks for a hexadecimal number: -1 when cancelled or when
// the entry reads as 0 or as no number.
int32_t InputBox(const char* prompt);
INT_PTR CALLBACK INPUT_DLG_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

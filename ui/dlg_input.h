// The modal input box that asks for a hexadecimal number.
#pragma once
#include <windows.h>

#include <cstdint>

// Modal box that asks for a hexadecimal number: -1 when cancelled or when
// the entry reads as 0 or as no number. A box that ends otherwise than by
// its own OK or Cancel (its owner destroyed under it) counts as cancelled.
// The owner is disabled while the box is open.
int32_t InputBox(HWND owner, const char* prompt);
INT_PTR CALLBACK INPUT_DLG_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

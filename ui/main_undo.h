// The Undo and Redo commands of the Edit menu.
#pragma once
#include <windows.h>

void UndoCmd(HWND hDlg);  // IDM_UNDO
void RedoCmd(HWND hDlg);  // IDM_REDO

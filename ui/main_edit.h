// The undo history of the frame in the editor, and the Undo and Redo commands.
#pragma once
#include <windows.h>

#include "edit/history.h"

// The undo history of the frame in the editor: fbuf and the selected
// group's palette. Every change the user can undo (a stroke, a shift, an
// import, a colour, a paste) is made between BeginEdit and EndEdit, which
// make it one step; another frame, group or ROM forgets it.
extern History history;

// Remembers fbuf and the palette before a change.
void BeginEdit();
// Keeps the change as one step and updates the Edit menu.
void EndEdit(HWND hDlg);
// A change that did not happen after all.
void CancelEdit();
void ForgetEdits(HWND hDlg);
// Undo and Redo enabled exactly when there is something to undo or redo.
void UpdateEditMenu(HWND hDlg);

void UndoCmd(HWND hDlg);  // IDM_UNDO
void RedoCmd(HWND hDlg);  // IDM_REDO

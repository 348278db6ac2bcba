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
// Keeps a change of colours only (the picture's slots stay) as one step.
void EndColorEdit(HWND hDlg);
// A change that did not happen after all.
void CancelEdit();
// For a frame just read: no steps, nothing unsaved.
void ForgetEdits(HWND hDlg);
// Undo and Redo enabled exactly when there is something to undo or redo,
// and the status bar's mark of unsaved changes shown when there are some.
void UpdateEditMenu(HWND hDlg);
// Whether the picture differs from the frame as last read or saved.
bool HasUnsavedArt();
// The picture as it now is has been written to the ROM.
void MarkArtSaved(HWND hDlg);

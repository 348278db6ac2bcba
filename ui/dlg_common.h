// Small helpers for the program's dialogs and their controls.
#pragma once
#include <windows.h>

// Gives a dialog the program's icon at size ICON_SMALL or ICON_BIG.
void SetDialogIcon(HWND hDlg, WPARAM size);

// GetDlgItem, with the handle kept between calls.
HWND DlgItem(HWND hDlg, int id);
// A control's outer rectangle in the dialog's client coordinates; false
// when the control does not exist or its rectangle cannot be read.
bool GetDlgItemRect(HWND hDlg, int id, RECT* rect);
// What of a control a repaint of its rectangle redraws: the dialog's paint
// alone, or the control too, where that paint covers the control's edges.
enum class ItemRepaint { DialogOnly, WithItem };
// Asks for one control's rectangle to be repainted (without erasing) at the
// next paint, without the other controls under it.
void InvalidateDlgItem(HWND hDlg, int id, ItemRepaint what = ItemRepaint::DialogOnly);

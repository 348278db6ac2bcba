#include "ui/dlg_common.h"

#include "res/resource.h"

void SetDialogIcon(HWND hDlg, WPARAM size) {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_QUILLOX));
    SendMessageA(hDlg, WM_SETICON, size, reinterpret_cast<LPARAM>(icon));
}

bool GetDlgItemRect(HWND hDlg, int id, RECT* rect) {
    HWND item = GetDlgItem(hDlg, id);
    if (!item || !GetWindowRect(item, rect)) return false;
    POINT origin = {0, 0};
    if (!ClientToScreen(hDlg, &origin)) return false;
    return OffsetRect(rect, -origin.x, -origin.y) != 0;
}

void InvalidateDlgItem(HWND hDlg, int id) {
    RECT rect;
    if (!GetDlgItemRect(hDlg, id, &rect)) return;
    InvalidateRect(hDlg, &rect, FALSE);
}

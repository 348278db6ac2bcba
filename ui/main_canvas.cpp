#include "ui/main_canvas.h"

#include "res/resource.h"
#include "ui/dlg_main.h"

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

void InvalidateArt(HWND hDlg) {
    InvalidateDlgItem(hDlg, IDC_CANVAS);
    InvalidateDlgItem(hDlg, IDC_PREVIEW);
}

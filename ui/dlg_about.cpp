#include "ui/dlg_about.h"

#include "res/resource.h"

INT_PTR CALLBACK ABOUT_DLG_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG: {
            HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_QUILLOX));
            SendMessageA(hDlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) EndDialog(hDlg, 0);
            return TRUE;
        case WM_CLOSE:
            EndDialog(hDlg, 0);
            return TRUE;
    }
    return FALSE;
}

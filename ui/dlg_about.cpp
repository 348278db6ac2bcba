// The About box's dialog procedure.
#include "ui/dlg_about.h"

#include "res/resource.h"
#include "ui/dlg_common.h"

// Runs the modal About box: it sets the icon when the box opens and ends it through EndDialog, by
// OK or by the close box.
INT_PTR CALLBACK ABOUT_DLG_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            SetDialogIcon(hDlg, ICON_SMALL);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) EndDialog(hDlg, 0);
            return TRUE;
        case WM_CLOSE:
            EndDialog(hDlg, 0);
            return TRUE;
    }
    return FALSE;
}

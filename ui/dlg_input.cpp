#include "ui/dlg_input.h"

#include "io/hex_entry.h"
#include "res/resource.h"
#include "ui/dlg_common.h"

namespace {

int32_t ReadEntry(HWND hDlg) {
    char entry[10] = {};
    GetDlgItemTextA(hDlg, IDC_INPUT_EDIT, entry, sizeof entry);
    return ParseHexEntry(entry);
}

}  // namespace

int32_t InputBox(const char* prompt) {
    return static_cast<int32_t>(DialogBoxParamA(GetModuleHandleA(nullptr),
                                                MAKEINTRESOURCEA(IDD_INPUT), nullptr,
                                                INPUT_DLG_Func, reinterpret_cast<LPARAM>(prompt)));
}

INT_PTR CALLBACK INPUT_DLG_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            SetDialogIcon(hDlg, ICON_SMALL);
            SetDlgItemTextA(hDlg, IDC_INPUT_PROMPT, reinterpret_cast<const char*>(lParam));
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) SendMessageA(hDlg, WM_CLOSE, 0, 0);
            if (LOWORD(wParam) == IDCANCEL) EndDialog(hDlg, -1);
            return TRUE;
        case WM_CLOSE:
            EndDialog(hDlg, ReadEntry(hDlg));
            return TRUE;
    }
    return FALSE;
}

// The input box that asks for a hexadecimal number, and its dialog procedure.
#include "ui/dlg_input.h"

#include "io/hex_entry.h"
#include "res/resource.h"
#include "ui/dlg_common.h"

namespace {

// Set when the box ends by its own OK (or close box) or Cancel.
bool answered = false;

void End(HWND hDlg, int32_t value) {
    answered = true;
    EndDialog(hDlg, value);
}

int32_t ReadEntry(HWND hDlg) {
    char entry[10] = {};
    GetDlgItemTextA(hDlg, IDC_INPUT_EDIT, entry, sizeof entry);
    return ParseHexEntry(entry);
}

}  // namespace

int32_t InputBox(HWND owner, const char* prompt) {
    answered = false;
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_INPUT),
                                           owner, INPUT_DLG_Func, reinterpret_cast<LPARAM>(prompt));
    return answered ? static_cast<int32_t>(result) : -1;
}

INT_PTR CALLBACK INPUT_DLG_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            SetDialogIcon(hDlg, ICON_SMALL);
            SetDlgItemTextA(hDlg, IDC_INPUT_PROMPT, reinterpret_cast<const char*>(lParam));
            // Digits typed at once go into the entry, not to the OK button.
            SetFocus(GetDlgItem(hDlg, IDC_INPUT_EDIT));
            return FALSE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) SendMessageA(hDlg, WM_CLOSE, 0, 0);
            if (LOWORD(wParam) == IDCANCEL) End(hDlg, -1);
            return TRUE;
        case WM_CLOSE:
            End(hDlg, ReadEntry(hDlg));
            return TRUE;
    }
    return FALSE;
}

// Small helpers every dialog uses: its icon, its controls' handles, rectangles and repaints.
#include "ui/dlg_common.h"

#include <algorithm>
#include <vector>

#include "res/resource.h"

namespace {

// GetDlgItem asks the Wine server for the window's children, some 40 us a
// call here, and a paint needs 19 controls; so a control's handle is kept
// once found and checked on every use: one that has gone is looked up
// again, one that cannot be found is skipped.
struct KeptItem {
    HWND dlg;
    int id;
    HWND item;
};
std::vector<KeptItem> keptItems;

}  // namespace

HWND DlgItem(HWND hDlg, int id) {
    for (KeptItem& kept : keptItems) {
        if (kept.dlg != hDlg || kept.id != id) continue;
        if (GetParent(kept.item) != hDlg || GetDlgCtrlID(kept.item) != id) {
            kept.item = GetDlgItem(hDlg, id);
        }
        return kept.item;
    }
    // The handles of dialogs that have gone go with them.
    keptItems.erase(std::remove_if(keptItems.begin(), keptItems.end(),
                                   [](const KeptItem& kept) { return !IsWindow(kept.dlg); }),
                    keptItems.end());
    HWND item = GetDlgItem(hDlg, id);
    keptItems.push_back({hDlg, id, item});
    return item;
}

void SetDialogIcon(HWND hDlg, WPARAM size) {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_QUILLOX));
    SendMessageA(hDlg, WM_SETICON, size, reinterpret_cast<LPARAM>(icon));
}

bool GetDlgItemRect(HWND hDlg, int id, RECT* rect) {
    HWND item = DlgItem(hDlg, id);
    if (!item || !GetWindowRect(item, rect)) return false;
    POINT origin = {0, 0};
    if (!ClientToScreen(hDlg, &origin)) return false;
    return OffsetRect(rect, -origin.x, -origin.y) != 0;
}

// The controls under the rectangle (the group box around it, a frame's
// own edges) stay as they are unless asked for: repainting them would cost
// some 14 more calls to the Wine server.
void InvalidateDlgItem(HWND hDlg, int id, ItemRepaint what) {
    RECT rect;
    if (!GetDlgItemRect(hDlg, id, &rect)) return;
    RedrawWindow(hDlg, &rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    if (what == ItemRepaint::WithItem) {
        RedrawWindow(DlgItem(hDlg, id), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    }
}

#include "ui/main_edit.h"

#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "res/resource.h"
#include "rom/quillox_palette.h"
#include "ui/canvas_state.h"
#include "ui/dlg_main.h"
#include "ui/main_canvas.h"
#include "ui/main_tools.h"

History history;

namespace {

// A step that wrote its palette to the ROM writes it again when it is
// taken back or forth, so the ROM keeps agreeing with the editor.
void Show(HWND hDlg, const HistoryChange& change) {
    UpdateEditMenu(hDlg);
    if (!change.done) return;
    if (change.paletteInRom) SavePalette(hDlg, palettes[pl1Sel]);
    InvalidateArt(hDlg);
    if (change.palette) InvalidateColorBoxes(hDlg);
}

}  // namespace

void BeginEdit() {
    BeginStep(history, fbuf, artMag, palettes[pl1Sel]);
}

void EndEdit(HWND hDlg, bool paletteInRom) {
    if (!history.open) return;
    EndStep(history, fbuf, artMag, palettes[pl1Sel], paletteInRom);
    UpdateEditMenu(hDlg);
}

void CancelEdit() {
    CancelStep(history);
}

void ForgetEdits(HWND hDlg) {
    ClearHistory(history);
    UpdateEditMenu(hDlg);
}

void UpdateEditMenu(HWND hDlg) {
    HMENU menu = GetMenu(hDlg);
    EnableMenuItem(menu, IDM_UNDO, MF_BYCOMMAND | (CanUndo(history) ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, IDM_REDO, MF_BYCOMMAND | (CanRedo(history) ? MF_ENABLED : MF_GRAYED));
}

// Ctrl+Z with the button held undoes the stroke so far and ends it, so the
// held button paints nothing that no step would hold; a line or a box being
// dragged is dropped.
void UndoCmd(HWND hDlg) {
    CancelToolCmd(hDlg);
    mousedown = 0;
    Show(hDlg, Undo(history, fbuf, artMag, palettes[pl1Sel]));
}

void RedoCmd(HWND hDlg) {
    CancelToolCmd(hDlg);
    mousedown = 0;
    Show(hDlg, Redo(history, fbuf, artMag, palettes[pl1Sel]));
}

#include "ui/main_edit.h"

#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "res/resource.h"
#include "rom/quillox_palette.h"
#include "ui/canvas_state.h"
#include "ui/dlg_main.h"
#include "ui/main_canvas.h"
#include "ui/main_status.h"

History history;

namespace {

// What the status bar last showed, so it is repainted only when that changes.
bool unsavedShown = false;

void ShowUnsaved(HWND hDlg) {
    const bool unsaved = HasUnsavedArt();
    if (unsaved == unsavedShown) return;
    unsavedShown = unsaved;
    InvalidateStatusBar(hDlg);
}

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

void EndColorEdit(HWND hDlg, bool paletteInRom) {
    if (!history.open) return;
    EndStep(history, fbuf, artMag, palettes[pl1Sel], paletteInRom, false);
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
    ShowUnsaved(hDlg);
}

bool HasUnsavedArt() {
    return HasUnsavedChanges(history);
}

void MarkArtSaved(HWND hDlg) {
    MarkSaved(history);
    UpdateEditMenu(hDlg);
}

// Ctrl+Z with the button held undoes the stroke so far and ends it, so the
// held button paints nothing that no step would hold.
void UndoCmd(HWND hDlg) {
    mousedown = 0;
    Show(hDlg, Undo(history, fbuf, artMag, palettes[pl1Sel]));
}

void RedoCmd(HWND hDlg) {
    mousedown = 0;
    Show(hDlg, Redo(history, fbuf, artMag, palettes[pl1Sel]));
}

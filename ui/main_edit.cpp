// The window's undo steps around every change, the Edit menu's state, and Undo and Redo.
#include "ui/main_edit.h"

#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "res/resource.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "ui/canvas_state.h"
#include "ui/main_canvas.h"
#include "ui/main_state.h"
#include "ui/main_status.h"
#include "ui/main_tools.h"
#include "ui/rom_writes.h"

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

// Once the session has written a palette, taking a step back or forth
// writes it again whenever the ROM would otherwise hold other colours than
// the editor shows.
void Show(HWND hDlg, const HistoryChange& change) {
    UpdateEditMenu(hDlg);
    if (!change.done) return;
    if (change.palette && PaletteDiffersFromRom(pl1Sel)) SavePalette(hDlg);
    InvalidateArt(hDlg);
    if (change.palette) InvalidateColorBoxes(hDlg);
}

}  // namespace

void BeginEdit() {
    BeginStep(history, fbuf, artMag, RenderOrigin(curArt), palettes[pl1Sel]);
}

void EndEdit(HWND hDlg) {
    if (!history.open) return;
    EndStep(history, fbuf, artMag, RenderOrigin(curArt), palettes[pl1Sel]);
    UpdateEditMenu(hDlg);
}

void EndColorEdit(HWND hDlg) {
    if (!history.open) return;
    EndStep(history, fbuf, artMag, RenderOrigin(curArt), palettes[pl1Sel], false);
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
// held button paints nothing that no step would hold; a line or a box being
// dragged is dropped.
void UndoCmd(HWND hDlg) {
    CancelToolCmd(hDlg);
    mousedown = 0;
    Show(hDlg, Undo(history, fbuf, artMag, RenderOrigin(curArt), palettes[pl1Sel]));
}

void RedoCmd(HWND hDlg) {
    CancelToolCmd(hDlg);
    mousedown = 0;
    Show(hDlg, Redo(history, fbuf, artMag, RenderOrigin(curArt), palettes[pl1Sel]));
}

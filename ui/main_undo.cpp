// The Undo and Redo commands: a step of the history taken back or forth.
#include "ui/main_undo.h"

#include <vector>

#include "gfx/art-buf.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "ui/canvas_state.h"
#include "ui/canvas_view.h"
#include "ui/main_edit.h"
#include "ui/main_state.h"
#include "ui/main_tools.h"
#include "ui/rom_writes.h"

namespace {

// Once the session has written a palette, taking a step back or forth
// writes it again whenever the ROM would otherwise hold other colours than
// the editor shows.
// What repaints is what the step held: its art pixels, and the colour
// boxes when it held colours.
void Show(HWND hDlg, const HistoryChange& change, const std::vector<HistoryStep>& taken) {
    ShowUnsavedMark(hDlg);
    if (!change.done) return;
    if (change.palette && PaletteDiffersFromRom(pl1Sel)) SavePalette(hDlg);
    if (change.pixels) InvalidateArtBox(hDlg, StepArt(taken.back()));
    if (change.palette) InvalidateColorBoxes(hDlg);
}

}  // namespace

// Ctrl+Z with the button held undoes the stroke so far and ends it, so the
// held button paints nothing that no step would hold; a line or a box being
// dragged is dropped.
void UndoCmd(HWND hDlg) {
    CancelToolCmd(hDlg);
    mousedown = 0;
    Show(hDlg, Undo(history, fbuf, artMag, RenderOrigin(curArt), palettes[pl1Sel]), history.redo);
}

void RedoCmd(HWND hDlg) {
    CancelToolCmd(hDlg);
    mousedown = 0;
    Show(hDlg, Redo(history, fbuf, artMag, RenderOrigin(curArt), palettes[pl1Sel]), history.undo);
}

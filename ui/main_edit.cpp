// The window's undo steps around every change, the Edit menu's state, and Undo and Redo.
#include "ui/main_edit.h"

#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "res/resource.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "ui/canvas_state.h"
#include "ui/main_state.h"
#include "ui/main_status.h"
#include "ui/rom_writes.h"

History history;

// Steps are kept relative to the frame's origin, not to fbuf's corner, so the origin goes in along
// with the pixels here and StepArt adds it back.
void BeginEdit() {
    BeginStep(history, fbuf, artMag, RenderOrigin(curArt), palettes[pl1Sel]);
}

void EndEdit(HWND hDlg) {
    // An end without a begin leaves history and mark alone.
    if (!history.open) return;
    EndStep(history, fbuf, artMag, RenderOrigin(curArt), palettes[pl1Sel]);
    ShowUnsavedMark(hDlg);
}

bool EndShiftEdit(HWND hDlg, int32_t dx, int32_t dy) {
    if (!history.open) return false;
    // Only the offsets and the palette go in, not fbuf. The mark is refreshed even when no step is
    // kept.
    const bool kept = EndShiftStep(history, dx, dy, palettes[pl1Sel]);
    ShowUnsavedMark(hDlg);
    return kept;
}

PixelRect NewestStepArt() {
    if (history.undo.empty()) return {};
    return StepArt(history.undo.back());
}

// With step.left at -8, columns 16 and origin.x 128, left is 120 and right 136, one past the last
// column.
PixelRect StepArt(const HistoryStep& step) {
    const ArtOrigin origin = RenderOrigin(curArt);
    const int32_t left = static_cast<int32_t>(step.left + origin.x);
    const int32_t top = static_cast<int32_t>(step.top + origin.y);
    return {left, top, left + step.columns, top + step.rows};
}

void EndColorEdit(HWND hDlg) {
    if (!history.open) return;
    EndStep(history, fbuf, artMag, RenderOrigin(curArt), palettes[pl1Sel], false);
    ShowUnsavedMark(hDlg);
}

void CancelEdit() {
    CancelStep(history);
}

// The change must leave pl1Sel alone: both ends of the step read palettes[pl1Sel], and would
// otherwise compare two groups' palettes.
bool RunEdit(HWND hDlg, const std::function<bool()>& change, EditKind kind) {
    BeginEdit();
    if (!change()) {
        CancelEdit();
        return false;
    }
    if (kind == EditKind::kColors) {
        EndColorEdit(hDlg);
    } else {
        EndEdit(hDlg);
    }
    return true;
}

void ForgetEdits(HWND hDlg) {
    ClearHistory(history);
    ShowUnsavedMark(hDlg);
}

void ShowUnsavedMark(HWND hDlg) {
    SetUnsavedMark(hDlg, HasUnsavedArt());
}

bool HasUnsavedArt() {
    return HasUnsavedChanges(history);
}

void MarkArtSaved(HWND hDlg) {
    MarkSaved(history);
    ShowUnsavedMark(hDlg);
}

// The undo history of the frame in the editor, and the one way a change becomes a step.
#pragma once
#include <windows.h>

#include <functional>

#include "edit/history.h"
#include "gfx/framebuffer.h"

// The undo history of the frame in the editor: fbuf and the selected
// group's palette. Every change the user can undo is made inside RunEdit,
// which makes it one step; a stroke, which lasts from the press through the
// moves to the release, opens its step with BeginEdit and closes it with
// EndEdit. Another frame, group or ROM forgets the history.
extern History history;

// Remembers fbuf and the palette before a change.
void BeginEdit();
// Keeps the change as one step.
void EndEdit(HWND hDlg);
// Keeps a shift of all of fbuf by (dx, dy) art pixels, made by ShiftBuf, as
// one step; false when it changed nothing.
bool EndShiftEdit(HWND hDlg, int32_t dx, int32_t dy);
// The box of fbuf's art pixels that the newest step holds, where fbuf
// draws them; empty without a step.
PixelRect NewestStepArt();
// The same for a step of either list.
PixelRect StepArt(const HistoryStep& step);
// Keeps a change of colours only (the picture's slots stay) as one step.
void EndColorEdit(HWND hDlg);
// A change that did not happen after all.
void CancelEdit();

// What a step changes: the picture (and with it the palette), or only the
// colours the picture is drawn in.
enum class EditKind { kPicture, kColors };
// Runs change as one undo step, opened before it and kept after it. A
// change that answers false did not happen after all and leaves no step;
// the answer is change's.
bool RunEdit(HWND hDlg, const std::function<bool()>& change, EditKind kind = EditKind::kPicture);
// For a frame just read: no steps, nothing unsaved.
void ForgetEdits(HWND hDlg);
// The status bar's mark of unsaved changes shown when there are some.
void ShowUnsavedMark(HWND hDlg);
// Whether the picture differs from the frame as last read or saved.
bool HasUnsavedArt();
// The picture as it now is has been written to the ROM.
void MarkArtSaved(HWND hDlg);

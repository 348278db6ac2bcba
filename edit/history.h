// The undo history of the frame being edited: its steps, its budget, and undo and redo.
#pragma once
// The undo history of the frame being edited. A step keeps only what its
// change touched: the art pixels of one rectangle and the palette slots
// 0..15, as they are on the other side of the change. Undo and redo swap
// them with the picture and the palette, so a step holds the same bytes
// whichever list it sits in.
//
// Pixels are kept per art pixel (the top-left pixel of each block) in the
// frame's art coordinates, not per buffer pixel or buffer art-column: a
// step taken at one magnification, with the frame drawn from one origin, is
// undone at another magnification and origin (a capture that grows the box
// moves the picture in the buffer) by drawing its art pixels as blocks
// where the buffer now shows them. Art pixels that now fall outside the
// buffer cannot be shown and come back transparent.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "rom/quillox_palette.h"

// What the history may hold, counting every step's pixels and bookkeeping.
// 100 steps that each change the whole editing buffer at magnification 3
// take about 20 MiB.
constexpr size_t kHistoryBudget = size_t{32} << 20;

struct HistoryStep {
    int32_t left = 0, top = 0;  // art x and y of the rectangle's top-left pixel
    int32_t columns = 0, rows = 0;
    std::vector<uint32_t> pixels;  // colour words, row by row
    uint16_t slots = 0;            // bit i: colors[i] is held
    int16_t colors[16] = {};
    // The change alters the picture (which slot each art pixel holds), not
    // only the colours it is drawn in.
    bool picture = true;
    uint64_t serial = 0;  // unique within the run: names the picture after it
};

struct History {
    std::vector<HistoryStep> undo;  // oldest first
    std::vector<HistoryStep> redo;  // the next to redo last
    size_t bytes = 0;
    size_t budget = kHistoryBudget;
    // The picture is named by the serial of the newest picture step that
    // led to it, 0 for the frame as read; savedAs names the one last read or
    // saved, dropped the one the oldest kept step starts from.
    uint64_t nextSerial = 1;
    uint64_t savedAs = 0;
    uint64_t dropped = 0;
    // The picture and palette when the open step began.
    bool open = false;
    int32_t openMag = 0;
    ArtOrigin openOrigin;
    int32_t openColumns = 0, openRows = 0;
    std::vector<uint32_t> openPixels;
    std::vector<char> openPlain;  // per row of openPixels: the transparent colour alone
    int16_t openColors[16] = {};
};

// What an undo or redo changed.
struct HistoryChange {
    bool done = false;  // there was a step to take
    bool pixels = false;
    bool palette = false;
};

// Remembers the picture (buf at magnification mag, the frame's art pixel
// (0, 0) at origin) and palette slots 0..15 as they are before a change. A
// step still open is ended first.
void BeginStep(History& h, const FrameBuffer& buf, int mag, ArtOrigin origin, const palette& pal);
// Ends the open step: what differs from its beginning becomes one step on
// the undo list and the redo list is emptied. A change that touched nothing
// (or none open) records nothing; the answer tells whether a step was added.
// Past the budget the oldest steps go first.
// picture: false for a change of colours only.
bool EndStep(History& h, const FrameBuffer& buf, int mag, ArtOrigin origin, const palette& pal,
             bool picture = true);
// Ends the open step of ShiftBuf moving the whole picture by (dx, dy) art
// pixels (dx and dy times the step's magnification in the buffer's
// pixels) and changing nothing else: the picture after it follows from
// the one before, so the buffer is not read again. It keeps the step that
// EndStep would keep.
bool EndShiftStep(History& h, int32_t dx, int32_t dy, const palette& pal);
// Ends an open step without keeping it.
void CancelStep(History& h);

HistoryChange Undo(History& h, FrameBuffer& buf, int mag, ArtOrigin origin, palette& pal);
HistoryChange Redo(History& h, FrameBuffer& buf, int mag, ArtOrigin origin, palette& pal);
// An open step counts as one to undo: Undo ends it first.
bool CanUndo(const History& h);
bool CanRedo(const History& h);
// Forgets every step: the picture is the frame as read, nothing unsaved.
void ClearHistory(History& h);
// Whether the picture differs from the one last read or saved: steps that
// change only colours do not count, and undoing back to the saved picture
// leaves nothing unsaved. An open step is not counted until it ends.
bool HasUnsavedChanges(const History& h);
// The picture as it now is has been saved.
void MarkSaved(History& h);

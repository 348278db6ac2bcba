// Between a frame and a pixel buffer: drawing, capturing, art pixels and the grid lines.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/framebuffer.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"

// Magnification of the picture in fbuf, 1..8.
extern int32_t artMag;

// The colour of the grid lines.
constexpr uint32_t defgrcol = 0x646464;

// Where a frame's art pixel (0, 0) sits in a buffer it is rendered into:
// art-column |left|, art-row |top|. A capture reads the buffer from the
// same place, so it must be given the frame as it was rendered.
struct ArtOrigin {
    int64_t x = 0;
    int64_t y = 0;
};
ArtOrigin RenderOrigin(const art& a);

// Clears buf and draws every span 0..lastSpan of a, magnified mag times,
// art pixel (x, y) at art-column |left| + x, art-row |top| + y. An index
// outside the 97 palette slots is drawn in slot 0's colour.
void ArtToBuf(art& a, palette& pal, FrameBuffer& buf, int32_t mag);
void ArtToBuf(art& a, palette& pal, FrameBuffer& buf);

// The palette slots a capture finds a pixel's colour among: 0..15, the
// ones the editor shows, or all 97, so a picture drawn from any slot comes
// back whole.
constexpr int32_t kShownSlots = 16;
constexpr int32_t kAllSlots = 97;

// Rebuilds the spans and lastSpan of a from buf read at mag, the exact
// inverse of ArtToBuf with a's header as rendered: art-column c is x =
// c - |left|, art-row r is y = r - |top|. A pixel takes the lowest of the
// first `slots` palette slots that holds its colour, 0 when none does. The
// box grows where a pixel lies outside it and keeps its values elsewhere.
// lastSpan is the number of spans, the record behind them left empty.
// Returns false, leaving a exactly as it was, when the picture does not
// fit the record: a run of more than 500 samples or more than 499 spans.
bool BufToArt(art& a, palette& pal, FrameBuffer& buf, int32_t mag, int32_t slots);
bool BufToArt(art& a, palette& pal, FrameBuffer& buf, int32_t mag);
bool BufToArt(art& a, palette& pal, FrameBuffer& buf);

// A captured frame as it is stored: without the empty record the capture
// leaves behind its spans, which would be written as bytes no reader
// reaches (or, aligned, as a real span of transparent pixels).
void DropCaptureTail(art& a);

// Fills the mag x mag block of art pixel (x, y), whose top-left corner is
// (x * mag, y * mag); the parts outside buf are dropped.
void DrawArtPixel(FrameBuffer& buf, int64_t x, int64_t y, uint32_t color, int32_t mag);
void DrawArtPixel(FrameBuffer& buf, int64_t x, int64_t y, uint32_t color);

// Grid lines every mag pixels (rows and columns 0, mag, ...), only when
// mag > 2.
void GridToBuf(FrameBuffer& buf, long color, int32_t mag);
void GridToBuf(FrameBuffer& buf, long color);

// CopyBuf(source, target) and then GridToBuf(target, color, mag), in one
// pass that copies no pixel the grid covers: the paint pipeline's canvas.
void CopyGridBuf(FrameBuffer& source, FrameBuffer& target, long color, int32_t mag);
// The same from source's pixel (left, top) on, a multiple of mag in both,
// so the grid lines still fall on the edges of the art pixels.
void CopyGridBufAt(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target, long color,
                   int32_t mag);
// CopyGridBufAt for the target pixels inside part only.
void CopyGridBufPart(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target,
                     long color, int32_t mag, PixelRect part);

// One art pixel as the frame draws it: where later spans cover earlier
// ones, the index of the span drawn last.
struct DrawnPixel {
    int32_t x;
    int32_t y;
    int16_t index;
};
// Every art pixel spans 0..lastSpan draw, once each, rows top to bottom
// and left to right within a row.
std::vector<DrawnPixel> DrawnPixels(const art& a);

// Pixels the frame draws in palette slots 16..96, whose colours the window
// shows but a capture of the shown slots turns into a lower slot's or
// transparent.
int32_t CountHighSlotPixels(const art& a);

#pragma once
#include <cstdint>

#include "gfx/framebuffer.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"

// Magnification of the picture in fbuf, 1..8.
extern int32_t artMag;

// The colour of the grid lines.
constexpr uint32_t defgrcol = 0x646464;

// Clears buf and draws every span 0..lastSpan of a, magnified artMag times,
// art pixel (x, y) at art-column |left| + x, art-row |top| + y. An index
// outside the 97 palette slots is drawn in slot 0's colour.
void ArtToBuf(art& a, palette& pal, FrameBuffer& buf);
// The same at magnification mag.
void ArtToBuf(art& a, palette& pal, FrameBuffer& buf, int mag);

// Rebuilds the spans, left, top and lastSpan of a from buf read at artMag,
// anchoring the opaque extent at right and bottom. Returns false, leaving a
// exactly as it was, when the picture does not fit the record: a run of more
// than 500 samples or more than 499 spans.
bool BufToArt(art& a, palette& pal, FrameBuffer& buf);

// Fills the artMag x artMag block of art pixel (x, y), whose top-left
// corner is (x * artMag, y * artMag); the parts outside buf are dropped.
void DrawArtPixel(FrameBuffer& buf, int64_t x, int64_t y, uint32_t color);
void DrawArtPixel(FrameBuffer& buf, int64_t x, int64_t y, uint32_t color, int mag);

// Grid lines every artMag pixels (rows and columns 0, artMag, ...), only
// when artMag > 2.
void GridToBuf(FrameBuffer& buf, long color);

// CopyBuf(source, target) and then GridToBuf(target, color), in one pass
// that copies no pixel the grid covers: the paint pipeline's canvas.
void CopyGridBuf(FrameBuffer& source, FrameBuffer& target, long color);
// The same from source's pixel (left, top) on, a multiple of artMag in
// both, so the grid lines still fall on the edges of the art pixels.
void CopyGridBufAt(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target, long color);
// CopyGridBufAt for the target pixels inside part only.
void CopyGridBufPart(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target,
                     long color, PixelRect part);

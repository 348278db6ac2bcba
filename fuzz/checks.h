// The fuzz targets' shared checks of an import's buffer and palette, and their test palette.
#pragma once
#include <cstdint>

#include "gfx/framebuffer.h"
#include "rom/io_result.h"
#include "rom/quillox_palette.h"

// A colour no palette slot can give (slots give multiples of 8 per
// channel), so every pixel an import draws stands out from it.
constexpr uint32_t kUndrawn = 0x010101;

// A buffer smaller than the editor's, so each run checks every pixel fast;
// the readers take the size from the buffer they are given.
FrameBuffer& Canvas();

// Fills buf with kUndrawn.
void MarkUndrawn(FrameBuffer& buf);

// True when every pixel outside [0, width) x [0, height) is still kUndrawn.
bool DrawnOnlyWithin(const FrameBuffer& buf, int64_t width, int64_t height);

// True when every pixel is still kUndrawn.
bool Undrawn(const FrameBuffer& buf);

// True when the pixel shows one of slots 0..15.
bool IsSlotColor(const palette& pal, int32_t pixel);

// A palette whose slots differ from one another and from the transparent
// colour in slot 0, and whose slots 1..96 are all set.
void MakeTestPalette(palette& pal);

// What a picture import leaves of the palette and the buffer: a refused one
// names its reason and touches neither; an accepted one keeps the offset,
// puts the transparent colour in slot 0 and changes no slot past those the
// palette flag lets it take. Returns whether the import was accepted.
bool CheckImportOutcome(const IoResult& r, int32_t flags, const palette& pal, const palette& before,
                        const FrameBuffer& buf);

// An accepted import of a width x height area drew only slot colours, only
// over that area at the current magnification.
void CheckDrawnArea(const FrameBuffer& buf, const palette& pal, int64_t width, int64_t height);

// The part of a w x h picture that an import's top, left, bottom and right
// name, clipped to the picture: its width and height, 0 x 0 when empty.
void ClipArea(int64_t w, int64_t h, int32_t top, int32_t left, int32_t bottom, int32_t right,
              int64_t& width, int64_t& height);

// The imports into a buffer: a 24-bit BMP, raw tiles, and ROM tiles listed by an SC file.
#pragma once
#include <cstdint>
#include <cstdio>

#include "gfx/framebuffer.h"
#include "io/reduce.h"
#include "rom/io_result.h"
#include "rom/quillox_palette.h"

// Paths are UTF-8; every file here is only read and is opened read-only.
// Each reader also takes an open stream (read from its start, left open), so
// it can be driven from memory.

// Imports a 24-bit BMP (bottom-up or top-down) into buf at magnification
// mag (artMag for the form without it), the read
// area's top-left at the buffer's top-left. bottom == kBitmapWholePicture
// reads the whole picture, otherwise rows top..bottom-1 and columns
// left..right-1, clipped to the picture. With kBitmapPaletteFlag slots
// 1..15 become the area's most frequent colours; slot 0 always becomes the
// transparent colour. An empty area (a portion with right <= left or
// bottom <= top, a picture of width or height 0) draws nothing; with the
// flag it leaves slots 1..15 at ROM colour 0, as no colour was counted.
// Refused, with nothing drawn and the palette untouched: files that cannot
// be opened, are not "BM", not 24 bits, shorter than their header promises;
// portions wholly outside the picture; areas over 10000 pixels or with more
// than 1000 colours.
IoResult BitmapToBuf(const char* path, FrameBuffer& buf, palette& pal, int32_t flags, int32_t top,
                     int32_t left, int32_t bottom, int32_t right);
IoResult BitmapToBuf(const char* path, FrameBuffer& buf, palette& pal, int32_t flags, int32_t top,
                     int32_t left, int32_t bottom, int32_t right, int32_t mag);
IoResult BitmapToBuf(FILE* file, FrameBuffer& buf, palette& pal, int32_t flags, int32_t top,
                     int32_t left, int32_t bottom, int32_t right, int32_t mag);

struct UArtResult : IoResult {
    // Tiles of the across x down area that the file does not hold in full;
    // their missing bytes are drawn as slot 0 (transparent).
    int64_t missingTiles = 0;
};

// Draws across x down raw tiles (stored column by column) into buf at
// magnification mag (artMag without it) from its top-left corner. Tiles that fall wholly outside
// the buffer are not read; counts of 0 or less draw nothing.
UArtResult UArtToBuf(const char* path, int across, int down, FrameBuffer& buf, palette& pal);
UArtResult UArtToBuf(const char* path, int across, int down, FrameBuffer& buf, palette& pal,
                     int32_t mag);
UArtResult UArtToBuf(FILE* file, int across, int down, FrameBuffer& buf, palette& pal, int32_t mag);

struct ScResult : IoResult {
    int tilesDrawn = 0;
    int linesSkipped = 0;  // data lines without "=" and two commas, or too short
    int tilesPastEnd = 0;  // tiles not wholly inside the ROM image; the rest is slot 0
};

// Draws the tiles that the SC file lists, taken from the ROM image, into buf
// at magnification mag (artMag without it). An SC file without a "$Data:" line draws nothing and is
// refused with that reason.
ScResult ROMArtViaSCToBuf(const char* romPath, const char* scPath, FrameBuffer& buf, palette& pal);
ScResult ROMArtViaSCToBuf(const char* romPath, const char* scPath, FrameBuffer& buf, palette& pal,
                          int32_t mag);
ScResult ROMArtViaSCToBuf(FILE* rom, FILE* sc, FrameBuffer& buf, palette& pal, int32_t mag);

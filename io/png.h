// The frame as an indexed PNG, and PNG files read and imported into a buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/framebuffer.h"
#include "io/reduce.h"
#include "rom/io_result.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"

// Art pixels as palette indices 0..96, rows from the top; 0 is transparent.
struct IndexedPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> indices;
};

// The frame in buf at 1:1 (each mag x mag block read at its top-left
// pixel), from the top-left art pixel to the farthest opaque one, 1 x 1
// when there is none. Each opaque pixel becomes the slot a save would store
// for it: the lowest of slots 0..15 with its ROM colour, or 0.
IndexedPicture BufToIndices(const FrameBuffer& buf, const palette& pal, int32_t mag);

// The same for the frame drawn in buf from frame: a pixel that shows the
// colour its frame index draws keeps that index, slots above 15 included;
// any other (painted, imported, shifted there) becomes the slot a save
// would store. Where the frame's spans overlap, the later one counts, as
// it does on the canvas.
IndexedPicture BufToIndices(const FrameBuffer& buf, const palette& pal, art& frame, int32_t mag);

// An indexed PNG of the picture whose palette is its slots: 4 bits with
// slots 0..15 while every index is below 16, else 8 bits with slots 0 up to
// the highest index; slot 0 written as the transparent colour and made
// fully transparent. Refused for an index beyond the palette's 97 slots.
IoResult EncodeIndexedPng(const IndexedPicture& pic, const palette& pal,
                          std::vector<unsigned char>& png);

// BufToIndices then EncodeIndexedPng, written to path (UTF-8).
IoResult BufToPng(const char* path, const FrameBuffer& buf, const palette& pal, int32_t mag);
IoResult BufToPng(const char* path, const FrameBuffer& buf, const palette& pal, art& frame,
                  int32_t mag);

// Pictures larger than this are refused before they are decoded.
constexpr int64_t kMaxPngPixels = 4096 * 4096;

// A PNG as read. One with a palette is indexed: its pixels keep their entry
// numbers and its entries come as screen colours, entry 0 and fully
// transparent entries clear. Every PNG also comes as screen colours (rgb),
// fully transparent pixels as kClearPixel, and for an indexed one of at
// most 16 entries index 0 too.
struct PngPicture {
    bool indexed = false;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> entries;
    std::vector<bool> clearEntries;
    RgbPicture rgb;
};

// Refused with the library's reason when it cannot read the bytes, and
// when an indexed pixel names an entry the palette does not have.
IoResult DecodePng(const unsigned char* data, size_t size, PngPicture& pic);
IoResult ReadPng(const char* path, PngPicture& pic);

// Imports a PNG into buf at magnification mag as BitmapToBuf imports a BMP (the same
// portion, limits and reasons). An indexed PNG of at most 16 entries, the
// slots the editor shows, draws each pixel as its own
// slot, with no reduction; kBitmapPaletteFlag takes its entries 1..15 into
// slots 1..15 (slots past its last entry keep their colours). Any other PNG
// goes through the colour reduction. Index 0 and fully transparent pixels
// are drawn transparent.
IoResult PngToBuf(const char* path, FrameBuffer& buf, palette& pal, int32_t flags, int32_t top,
                  int32_t left, int32_t bottom, int32_t right, int32_t mag);

// True for a file that begins with the PNG signature or, whatever it holds,
// whose name ends in ".png" (so a damaged PNG gets the PNG reader's reason).
bool IsPngFile(const char* path);

// The colour reduction every picture import shares, and the frame as screen colours.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/framebuffer.h"
#include "rom/io_result.h"
#include "rom/quillox_palette.h"

// The colour reduction that every picture import shares: the portion, the
// limits, the palette taken from the most frequent colours, the nearest
// slot for each pixel, and the drawing at magnification mag from the
// buffer's top-left.

constexpr int32_t kBitmapPaletteFlag = 2;
constexpr int32_t kBitmapWholePicture = -20;  // as bottom: import everything
constexpr int64_t kMaxImportPixels = 10000;
constexpr size_t kMaxImportColors = 1000;

// A picture in memory as screen colours 0x00BBGGRR, rows from the top;
// kClearPixel marks a fully transparent pixel.
constexpr uint32_t kClearPixel = 0xFF000000;
struct RgbPicture {
    int64_t width = 0;
    int64_t height = 0;
    std::vector<uint32_t> pixels;
};

// The frame in buf at 1:1 (each mag x mag block read at its top-left
// pixel), from the top-left art pixel to the farthest opaque one, 1 x 1
// when there is none; transparent pixels come as pcolor.
RgbPicture BufToRgb(const FrameBuffer& buf, int32_t mag);

// Picture columns left..right-1 and rows top..bottom-1.
struct ImportArea {
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    int64_t Width() const { return right - left; }
    int64_t Height() const { return bottom - top; }
};

// The area of a width x height picture that a portion names (bottom ==
// kBitmapWholePicture: all of it), clipped to the picture. An empty portion
// is an empty area; one wholly outside the picture, or an area over
// kMaxImportPixels, is refused.
IoResult ChooseImportArea(int64_t width, int64_t height, int32_t top, int32_t left, int32_t bottom,
                          int32_t right, ImportArea& area);

// Reduces and draws an area of w x h pixels whose ROM colours are given
// bottom row first (-1 for a clear pixel, drawn as the transparent colour
// and not counted). With kBitmapPaletteFlag slots 1..15 first become the
// most frequent colours; slot 0 always becomes the transparent colour.
// Refused, with nothing drawn and the palette untouched, when the area
// holds more than kMaxImportColors colours.
IoResult DrawReducedArea(const std::vector<int32_t>& store, int64_t w, int64_t h, int32_t flags,
                         FrameBuffer& buf, palette& pal, int32_t mag);

// ChooseImportArea, then DrawReducedArea over that area of the picture.
IoResult RgbPictureToBuf(const RgbPicture& pic, FrameBuffer& buf, palette& pal, int32_t flags,
                         int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t mag);

// The bitmap information header of BMP files and clipboard pictures, and its one reader.
#pragma once
// The BITMAPINFOHEADER that starts a packed DIB (the clipboard's CF_DIB) and
// follows the 14-byte file header of a .bmp file: one reader for both.
#include <cstddef>
#include <cstdint>

#include "rom/io_result.h"

// The size of the plain information header; later versions are larger.
constexpr uint32_t kBmpInfoHeaderSize = 40;
constexpr uint32_t kBmpRgb = 0;        // BI_RGB
constexpr uint32_t kBmpBitFields = 3;  // BI_BITFIELDS

struct BmpInfoHeader {
    uint32_t headerSize = 0;
    int64_t width = 0;
    int64_t rows = 0;  // whatever the order
    bool topDown = false;
    uint32_t bits = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
};

// Reads the header from the size bytes at data and checks every field the
// readers rely on: the header's size, one plane, 1, 4, 8, 16, 24 or 32 bits
// per pixel, no compression but bit masks for 16 and 32 bits, and a height
// that has a size. A width of 0 or less or a height of 0 reads as an empty
// picture: width and rows 0. Refused with the reason.
IoResult ReadBmpInfoHeader(const uint8_t* data, size_t size, BmpInfoHeader& header);

// The bitmap information header of BMP files and clipboard pictures, and its one reader.
#pragma once
// The BITMAPINFOHEADER that starts a packed DIB (the clipboard's CF_DIB) and
// follows the 14-byte file header of a .bmp file: one reader for both.
#include <cstddef>
#include <cstdint>

#include "rom/io_result.h"

// The size of the plain information header; later versions are larger.
constexpr uint32_t kBmpInfoHeaderSize = 40;
// The information header up to and including its bits per pixel.
constexpr size_t kBmpInfoFieldsToBits = 16;
constexpr uint32_t kBmpRgb = 0;        // BI_RGB
constexpr uint32_t kBmpBitFields = 3;  // BI_BITFIELDS

struct BmpInfoHeader {
    uint32_t headerSize = 0;
    int32_t storedWidth = 0, storedHeight = 0;  // as the header holds them
    int64_t width = 0;                          // 0 for a picture without pixels
    int64_t rows = 0;                           // whatever their order
    bool topDown = false;
    uint32_t planes = 0;
    uint32_t bits = 0;
    // 0 when the bytes end before them.
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
};

// Reads every field of the header that the size bytes at data hold, at
// least up to the bits per pixel (refused when fewer). A width of 0 or less
// or a height of 0 reads as a picture without pixels: width and rows 0.
IoResult ReadBmpInfoHeader(const uint8_t* data, size_t size, BmpInfoHeader& header);

// The checks of a reader that follows the header's layout (the clipboard's
// pictures): the header's size, one plane, 1, 4, 8, 16, 24 or 32 bits per
// pixel, no compression but bit masks for 16 and 32 bits, and pixels.
// Refused with the reason. The BMP import reads only uncompressed 24-bit
// rows at the file's data offset and asks none of this.
IoResult CheckBmpLayout(const BmpInfoHeader& header, size_t size);

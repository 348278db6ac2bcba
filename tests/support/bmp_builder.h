// The tests' builder of 24-bit BMP files.
#pragma once
// The one builder of BMP files for tests, the end-to-end tool and the
// benchmarks, byte by byte: the 14-byte file header, the 40-byte info
// header, then 3 bytes a pixel (blue, green, red), rows padded to 4 bytes.
#include <cstdint>
#include <vector>

#include "support/files.h"

struct BmpPicture {
    // Screen colours 0x00BBGGRR, top row first; the file stores them
    // bottom-up unless topDown.
    std::vector<std::vector<uint32_t>> rows;
    bool topDown = false;
    // Only written into the header: the pixels stay 3 bytes each.
    uint16_t bitsPerPixel = 24;
    // Bytes of 0xEE between the headers and the pixel array.
    uint32_t gap = 0;
    // What fills each row to 4 bytes: 0xAB shows a misread stride; a writer
    // puts 0.
    uint8_t padByte = 0xAB;
    // The image size and 96 dots per inch filled in, as a paint program
    // does; 0 as the editor leaves them.
    bool sizeAndResolution = false;
};

Bytes BuildBmp(const BmpPicture& picture);

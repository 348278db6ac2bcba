// The tests' builder of PNG files, independent of the PNG library.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/files.h"

// A PNG built byte by byte, independent of the PNG library: chunks with
// their own CRC-32, pixel data in stored (uncompressed) deflate blocks with
// their Adler-32, filter type 0 on every row, Adam7 when interlaced.
struct PngSpec {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t bitDepth = 8;
    uint8_t colorType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    bool interlaced = false;
    std::vector<std::array<uint8_t, 3>> palette;  // PLTE entries (colour type 3)
    Bytes transparency;                           // the tRNS chunk's data, when not empty
    // Samples of every pixel, rows from the top, channels in PNG order
    // (palette entry; grey; R, G, B; grey, alpha; R, G, B, A).
    std::vector<uint16_t> samples;
};
Bytes BuildPng(const PngSpec& layout);

// The CRC-32 of PNG chunks and the Adler-32 of zlib streams.
uint32_t PngCrc(const uint8_t* data, size_t size);

// Offset of the first chunk of the given type (its length field), or -1.
long FindPngChunk(const Bytes& png, const std::string& type);

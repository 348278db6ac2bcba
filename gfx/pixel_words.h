// Whole-pixel word access to a buffer's block, for the loops that touch many pixels.
#pragma once
// Whole-pixel access to a FrameBuffer's block for the loops that touch many
// pixels. A pixel is handled as one 32-bit word whose colour bytes are
// replaced and whose spare byte is kept, exactly as SetPixel does byte by
// byte; the word's byte order is the machine's, so the masks are built from
// byte patterns rather than written as numbers.
#include <cstdint>
#include <cstring>

#include "gfx/framebuffer.h"

namespace pixel_words {

inline uint32_t FromBytes(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3) {
    const unsigned char bytes[4] = {b0, b1, b2, b3};
    uint32_t w;
    std::memcpy(&w, bytes, 4);
    return w;
}

// The spare byte of a pixel word, and its three colour bytes.
inline uint32_t SpareMask() {
    return FromBytes(0, 0, 0, 0xFF);
}
inline uint32_t ColorMask() {
    return FromBytes(0xFF, 0xFF, 0xFF, 0);
}

// The colour bytes that SetPixel stores for a 0x00BBGGRR colour.
inline uint32_t ColorWord(uint32_t color) {
    return FromBytes(static_cast<unsigned char>(color >> 16),
                     static_cast<unsigned char>(color >> 8), static_cast<unsigned char>(color), 0);
}

inline uint32_t Load(const unsigned char* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}
inline void Store(unsigned char* p, uint32_t w) {
    std::memcpy(p, &w, 4);
}

// Row y (counted from the top) of a buffer; callers keep y inside it.
inline unsigned char* Row(FrameBuffer& b, int64_t y) {
    return b.data + static_cast<size_t>(b.height - 1 - y) * static_cast<size_t>(b.width) * 4;
}
inline const unsigned char* Row(const FrameBuffer& b, int64_t y) {
    return b.data + static_cast<size_t>(b.height - 1 - y) * static_cast<size_t>(b.width) * 4;
}

// Pixels are taken in runs of kRun, which the compiler turns into whole
// vector operations without the set-up a loop of unknown length needs.
constexpr int64_t kRun = 8;

// Gives n pixels from `to` on the colour word `color` (from ColorWord).
inline void FillColor(unsigned char* to, int64_t n, uint32_t color) {
    const uint32_t spare = SpareMask();
    int64_t x = 0;
    for (; x + kRun <= n; x += kRun) {
        for (int64_t k = x; k < x + kRun; k++)
            Store(to + 4 * k, (Load(to + 4 * k) & spare) | color);
    }
    for (; x < n; x++) Store(to + 4 * x, (Load(to + 4 * x) & spare) | color);
}

// Copies the colour bytes of n pixels; the ranges must not overlap.
inline void CopyColors(unsigned char* __restrict to, const unsigned char* __restrict from,
                       int64_t n) {
    const uint32_t spare = SpareMask();
    const uint32_t colors = ColorMask();
    int64_t x = 0;
    for (; x + kRun <= n; x += kRun) {
        for (int64_t k = x; k < x + kRun; k++) {
            Store(to + 4 * k, (Load(to + 4 * k) & spare) | (Load(from + 4 * k) & colors));
        }
    }
    for (; x < n; x++)
        Store(to + 4 * x, (Load(to + 4 * x) & spare) | (Load(from + 4 * x) & colors));
}

// Whether the n pixels from p all hold the colour word `color` (from
// ColorWord). The look ends at the first chunk that differs; a chunk is
// long enough that the test after it costs little beside its loads.
inline bool AllColor(const unsigned char* p, int64_t n, uint32_t color) {
    constexpr int64_t kChunk = 8 * kRun;
    const uint32_t colors = ColorMask();
    int64_t x = 0;
    for (; x + kChunk <= n; x += kChunk) {
        uint32_t differs = 0;
        for (int64_t k = x; k < x + kChunk; k++) differs |= (Load(p + 4 * k) & colors) ^ color;
        if (differs != 0) return false;
    }
    for (; x < n; x++) {
        if ((Load(p + 4 * x) & colors) != color) return false;
    }
    return true;
}

}  // namespace pixel_words

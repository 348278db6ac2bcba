// Drawing the previous frame faintly under the transparent pixels of the canvas.
#include "edit/onion_skin.h"

#include "gfx/pixel_words.h"
#include "rom/quillox_palette.h"

// Tints the transparent pixels of a view from a second picture, leaving drawn pixels as they are.
// OverlayOnion finds those pixels and passes the colour below to FaintColor, which averages each
// channel with the grey, rounding down: 255 with 100 gives 177.
uint32_t FaintColor(uint32_t color) {
    uint32_t faint = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t c = (color >> shift) & 0xFF, grey = (pcolor >> shift) & 0xFF;
        faint |= ((c + grey) / 2) << shift;
    }
    return faint;
}

void OverlayOnion(FrameBuffer& view, PixelRect part, const FrameBuffer& under, int64_t left,
                  int64_t top) {
    part = ClipToBuf(part, view);
    const uint32_t clear = pixel_words::ColorWord(pcolor);
    const uint32_t colors = pixel_words::ColorMask();
    for (int64_t y = part.top; y < part.bottom; ++y) {
        // With top = -2, view rows 0 and 1 fall above under and stay as they are.
        const int64_t uy = top + y;
        if (uy < 0 || uy >= under.height) continue;
        unsigned char* row = pixel_words::Row(view, y);
        const unsigned char* from = pixel_words::Row(under, uy);
        for (int64_t x = part.left; x < part.right; ++x) {
            const int64_t ux = left + x;
            if (ux < 0 || ux >= under.width) continue;
            const uint32_t shown = pixel_words::Load(row + 4 * x);
            if ((shown & colors) != clear) continue;
            const uint32_t below = pixel_words::Load(from + 4 * ux) & colors;
            if (below == clear) continue;
            const unsigned char* b = from + 4 * ux;
            // Byte 2 of a pixel goes into the lowest channel, the order in which FaintColor reads
            // pcolor.
            const uint32_t faint = FaintColor(b[2] | (b[1] << 8) | (uint32_t{b[0]} << 16));
            // Only the colour bits change; the spare bits keep what view held.
            pixel_words::Store(row + 4 * x,
                               (shown & pixel_words::SpareMask()) | pixel_words::ColorWord(faint));
        }
    }
}

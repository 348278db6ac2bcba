#include "gfx/art-buf.h"

#include <cstdlib>
#include <cstring>

#include "app/main.h"

namespace {

constexpr int kSpanCap = 500;
constexpr int kPixelCap = 500;
constexpr int kPaletteSlots = 97;

uint32_t SlotColor(const palette& pal, int16_t index) {
    if (index < 0 || index >= kPaletteSlots) return c32to256(pal.colors[0]);
    return c32to256(pal.colors[index]);
}

bool IsOpaque(const FrameBuffer& buf, int x, int y) {
    int32_t v = buf.GetPixel(x, y);
    return v >= 0 && static_cast<uint32_t>(v) != pcolor;
}

// What a capture would build, found before the record is touched.
struct Extent {
    int maxX = 0;
    int maxY = 0;
    int runs = 0;
    int longestRun = 0;
};

Extent MeasureSamples(const FrameBuffer& buf) {
    Extent e;
    for (int i = 0; static_cast<int64_t>(i) * artMag < buf.height; i++) {
        int run = 0;
        for (int j = 0; static_cast<int64_t>(j) * artMag < buf.width; j++) {
            if (!IsOpaque(buf, j * artMag, i * artMag)) {
                run = 0;
                continue;
            }
            if (run == 0) e.runs++;
            run++;
            if (run > e.longestRun) e.longestRun = run;
            if (j > e.maxX) e.maxX = j;
            if (i > e.maxY) e.maxY = i;
        }
    }
    return e;
}

}  // namespace

void DrawArtPixel(FrameBuffer& buf, int64_t x, int64_t y, uint32_t color) {
    int64_t x0 = x * artMag;
    int64_t y0 = y * artMag;
    if (x0 >= buf.width || y0 >= buf.height || x0 + artMag <= 0 || y0 + artMag <= 0) return;
    for (int l = 0; l < artMag; l++) {
        for (int m = 0; m < artMag; m++) {
            int64_t px = x0 + m;
            int64_t py = y0 + l;
            if (px < 0 || py < 0 || px >= buf.width || py >= buf.height) continue;
            buf.SetPixel(static_cast<int>(px), static_cast<int>(py), color);
        }
    }
}

void ArtToBuf(art& a, palette& pal, FrameBuffer& buf) {
    buf.Clear();
    if (artMag < 1) return;
    int64_t originX = std::abs(int{a.left});
    int64_t originY = std::abs(int{a.top});
    int last = a.lastSpan < kSpanCap ? a.lastSpan : kSpanCap - 1;
    for (int s = 0; s <= last; s++) {
        const span& sp = a.spans[s];
        int count = sp.xEnd - sp.xStart;
        if (count > kPixelCap) count = kPixelCap;
        for (int k = 0; k < count; k++) {
            int64_t x = originX + sp.xStart + k;
            int64_t y = originY + sp.y;
            DrawArtPixel(buf, x, y, SlotColor(pal, sp.pixels[k]));
        }
    }
}

bool BufToArt(art& a, palette& pal, FrameBuffer& buf) {
    if (artMag < 1) return false;
    Extent e = MeasureSamples(buf);
    // Record n behind the last built span is processed too, so one stays free.
    if (e.longestRun > kPixelCap || e.runs > kSpanCap - 1) return false;

    std::memset(a.spans, 0, sizeof a.spans);
    a.left = static_cast<int16_t>(a.right - e.maxX);
    a.top = static_cast<int16_t>(a.bottom - e.maxY);
    int n = 0;
    int count = 0;
    for (int i = 0; i <= e.maxY + 1; i++) {
        for (int j = 0; j <= e.maxX + 1; j++) {
            int32_t v = buf.GetPixel(j * artMag, i * artMag);
            if (v >= 0 && static_cast<uint32_t>(v) != pcolor) {
                a.spans[n].pixels[count] = static_cast<int16_t>(GetColorPalette(pal, v));
                a.spans[n].y = static_cast<int16_t>(a.top + i);
                count++;
            } else if (count > 0) {
                a.spans[n].xEnd = static_cast<int16_t>(a.left + j);
                a.spans[n].xStart = static_cast<int16_t>(a.left + j - count);
                n++;
                count = 0;
            }
        }
    }
    a.lastSpan = static_cast<int16_t>(n);
    return true;
}

void GridToBuf(FrameBuffer& buf, long color) {
    if (artMag <= 2) return;
    uint32_t c = static_cast<uint32_t>(color);
    for (int y = 0; y < buf.height; y += artMag) {
        for (int x = 0; x < buf.width; x++) buf.SetPixel(x, y, c);
    }
    for (int x = 0; x < buf.width; x += artMag) {
        for (int y = 0; y < buf.height; y++) buf.SetPixel(x, y, c);
    }
}

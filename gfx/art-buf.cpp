// A frame drawn into a buffer and captured back from one, art pixels, and the canvas grid.
#include "gfx/art-buf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/pixel_words.h"
#include "rom/vector_path.h"

namespace {

constexpr int kSpanCap = 500;
constexpr int kPixelCap = 500;
constexpr int kPaletteSlots = 97;

uint32_t SlotColor(const palette& pal, int16_t index) {
    if (index < 0 || index >= kPaletteSlots) return c32to256(pal.colors[0]);
    return c32to256(pal.colors[index]);
}

// The colour of the sample at (x, y), which the caller keeps inside buf:
// GetPixel's answer, read straight from the block.
uint32_t SampleAt(const unsigned char* row, int64_t x) {
    const unsigned char* p = row + 4 * x;
    return p[2] | (p[1] << 8) | (static_cast<uint32_t>(p[0]) << 16);
}

// What a capture would build, found before the record is touched: the
// sample columns and rows of the opaque extent, none when count is 0.
struct Extent {
    int64_t minX = 0, maxX = -1;
    int64_t minY = 0, maxY = -1;
    int runs = 0;
    int longestRun = 0;
    bool Empty() const { return maxX < 0; }
};

Extent MeasureSamples(const FrameBuffer& buf, int32_t mag) {
    Extent e;
    e.minX = buf.width;
    e.minY = buf.height;
    for (int64_t i = 0; i * mag < buf.height; i++) {
        const unsigned char* row = pixel_words::Row(buf, i * mag);
        int run = 0;
        for (int64_t j = 0; j * mag < buf.width; j++) {
            if (SampleAt(row, j * mag) == pcolor) {
                run = 0;
                continue;
            }
            if (run == 0) e.runs++;
            run++;
            e.longestRun = std::max(e.longestRun, run);
            e.minX = std::min(e.minX, j);
            e.maxX = std::max(e.maxX, j);
            e.minY = std::min(e.minY, i);
            e.maxY = i;
        }
    }
    return e;
}

// The header's box grown to enclose the art pixels from (x0, y0) to
// (x1, y1), right and bottom being the last column and row.
void Enclose(art& a, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    a.left = static_cast<int16_t>(std::min<int64_t>(a.left, x0));
    a.right = static_cast<int16_t>(std::max<int64_t>(a.right, x1));
    a.top = static_cast<int16_t>(std::min<int64_t>(a.top, y0));
    a.bottom = static_cast<int16_t>(std::max<int64_t>(a.bottom, y1));
}

// GetColorPalette, or its search over all slots, for a run of samples:
// neighbours mostly share a colour.
struct SlotCache {
    const palette& pal;
    int32_t slots;
    uint32_t color = 0;
    int32_t slot = -1;
    int32_t Find(uint32_t v) const {
        const int32_t shown = GetColorPalette(pal, v);
        if (shown != 0 || slots <= kShownSlots) return shown;
        const int16_t wanted = c256to32(v);
        if (pal.colors[0] == wanted) return 0;
        for (int32_t k = kShownSlots; k < slots && k < kPaletteSlots; k++) {
            if (pal.colors[k] == wanted) return k;
        }
        return 0;
    }
    int32_t SlotOf(uint32_t v) {
        if (slot < 0 || v != color) {
            color = v;
            slot = Find(v);
        }
        return slot;
    }
};

}  // namespace

ArtOrigin RenderOrigin(const art& a) {
    return {std::abs(int64_t{a.left}), std::abs(int64_t{a.top})};
}

void DrawArtPixel(FrameBuffer& buf, int64_t x, int64_t y, uint32_t color, int32_t mag) {
    int64_t x0 = x * mag;
    int64_t y0 = y * mag;
    int64_t x1 = x0 + mag < buf.width ? x0 + mag : buf.width;
    int64_t y1 = y0 + mag < buf.height ? y0 + mag : buf.height;
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t word = pixel_words::ColorWord(color);
    for (int64_t py = y0; py < y1; py++) {
        pixel_words::FillColor(pixel_words::Row(buf, py) + 4 * x0, x1 - x0, word);
    }
}

void DrawArtPixel(FrameBuffer& buf, int64_t x, int64_t y, uint32_t color) {
    DrawArtPixel(buf, x, y, color, artMag);
}

void ArtToBuf(art& a, palette& pal, FrameBuffer& buf, int32_t mag) {
    buf.Clear();
    if (mag < 1) return;
    const ArtOrigin origin = RenderOrigin(a);
    int last = a.lastSpan < kSpanCap ? a.lastSpan : kSpanCap - 1;
    for (int s = 0; s <= last; s++) {
        const span& sp = a.spans[s];
        int count = sp.xEnd - sp.xStart;
        if (count > kPixelCap) count = kPixelCap;
        for (int k = 0; k < count; k++) {
            int64_t x = origin.x + sp.xStart + k;
            int64_t y = origin.y + sp.y;
            DrawArtPixel(buf, x, y, SlotColor(pal, sp.pixels[k]), mag);
        }
    }
}

void ArtToBuf(art& a, palette& pal, FrameBuffer& buf) {
    ArtToBuf(a, pal, buf, artMag);
}

bool BufToArt(art& a, palette& pal, FrameBuffer& buf, int32_t mag, int32_t slots) {
    if (mag < 1) return false;
    const Extent e = MeasureSamples(buf, mag);
    // Record n behind the last built span is processed too, so one stays free.
    if (e.longestRun > kPixelCap || e.runs > kSpanCap - 1) return false;

    const ArtOrigin origin = RenderOrigin(a);
    std::memset(a.spans, 0, sizeof a.spans);
    a.lastSpan = 0;
    if (e.Empty()) return true;
    Enclose(a, e.minX - origin.x, e.minY - origin.y, e.maxX - origin.x, e.maxY - origin.y);
    SlotCache lookup{pal, slots};
    int n = 0;
    int count = 0;
    for (int64_t i = e.minY; i <= e.maxY; i++) {
        const unsigned char* row = pixel_words::Row(buf, i * mag);
        for (int64_t j = e.minX; j <= e.maxX + 1; j++) {
            // Samples outside the buffer are transparent.
            const uint32_t v = j * mag < buf.width ? SampleAt(row, j * mag) : pcolor;
            if (v != pcolor) {
                a.spans[n].pixels[count] = static_cast<int16_t>(lookup.SlotOf(v));
                a.spans[n].y = static_cast<int16_t>(i - origin.y);
                count++;
            } else if (count > 0) {
                a.spans[n].xEnd = static_cast<int16_t>(j - origin.x);
                a.spans[n].xStart = static_cast<int16_t>(j - origin.x - count);
                n++;
                count = 0;
            }
        }
    }
    a.lastSpan = static_cast<int16_t>(n);
    return true;
}

bool BufToArt(art& a, palette& pal, FrameBuffer& buf, int32_t mag) {
    return BufToArt(a, pal, buf, mag, kShownSlots);
}

bool BufToArt(art& a, palette& pal, FrameBuffer& buf) {
    return BufToArt(a, pal, buf, artMag, kShownSlots);
}

void DropCaptureTail(art& a) {
    if (a.lastSpan <= 0 || a.lastSpan >= kSpanCap) return;
    const span& tail = a.spans[a.lastSpan];
    if (tail.xStart == 0 && tail.xEnd == 0 && tail.y == 0) a.lastSpan--;
}

std::vector<DrawnPixel> DrawnPixels(const art& a) {
    struct Drawn {
        int32_t y, x, order;
        int16_t index;
    };
    std::vector<Drawn> all;
    int last = a.lastSpan < kSpanCap ? a.lastSpan : kSpanCap - 1;
    for (int s = 0; s <= last; s++) {
        const span& sp = a.spans[s];
        const int count = std::min(sp.xEnd - sp.xStart, kPixelCap);
        for (int k = 0; k < count; k++) {
            all.push_back({sp.y, sp.xStart + k, static_cast<int32_t>(all.size()), sp.pixels[k]});
        }
    }
    std::sort(all.begin(), all.end(), [](const Drawn& l, const Drawn& r) {
        if (l.y != r.y) return l.y < r.y;
        if (l.x != r.x) return l.x < r.x;
        return l.order > r.order;
    });
    std::vector<DrawnPixel> out;
    for (const Drawn& d : all) {
        if (!out.empty() && out.back().x == d.x && out.back().y == d.y) continue;
        out.push_back({d.x, d.y, d.index});
    }
    return out;
}

int32_t CountHighSlotPixels(const art& a) {
    int32_t n = 0;
    for (const DrawnPixel& p : DrawnPixels(a)) {
        if (p.index >= kShownSlots && p.index < kPaletteSlots) n++;
    }
    return n;
}

void GridToBuf(FrameBuffer& buf, long color, int32_t mag) {
    if (mag <= 2 || buf.data == nullptr) return;
    const int64_t step = mag;
    const int64_t w = buf.width;
    const uint32_t word = pixel_words::ColorWord(static_cast<uint32_t>(color));
    const uint32_t spare = pixel_words::SpareMask();
    for (int64_t y = 0; y < buf.height; y++) {
        unsigned char* row = pixel_words::Row(buf, y);
        if (y % step == 0) {
            pixel_words::FillColor(row, w, word);
            continue;
        }
        for (int64_t x = 0; x < w; x += step) {
            pixel_words::Store(row + 4 * x, (pixel_words::Load(row + 4 * x) & spare) | word);
        }
    }
}

void GridToBuf(FrameBuffer& buf, long color) {
    GridToBuf(buf, color, artMag);
}

namespace {

// Per column of a gridded row from left to right, the colour bytes a copy
// keeps from the source: none on a grid line, where the grid's colour goes
// instead. The row is so copied without a test per pixel.
std::vector<uint32_t> MakeGridColumns(int64_t left, int64_t right, int64_t step) {
    std::vector<uint32_t> keep(static_cast<size_t>(right - left), pixel_words::ColorMask());
    for (int64_t x = (left + step - 1) / step * step; x < right; x += step) {
        keep[static_cast<size_t>(x - left)] = 0;
    }
    return keep;
}

// The grid's word has no spare byte, so word & ~keep is the word on a grid
// line and nothing elsewhere.
QUILLOX_KERNEL uint32_t GriddedPixel(const unsigned char* to, const unsigned char* from,
                                     uint32_t keep, uint32_t word) {
    const uint32_t v = (pixel_words::Load(from) & keep) | (word & ~keep);
    return (pixel_words::Load(to) & pixel_words::SpareMask()) | v;
}

QUILLOX_KERNEL void CopyGriddedRow(unsigned char* __restrict to,
                                   const unsigned char* __restrict from, int64_t n,
                                   const uint32_t* keep, uint32_t word) {
    using pixel_words::kRun;
    int64_t x = 0;
    for (; x + kRun <= n; x += kRun) {
        for (int64_t k = x; k < x + kRun; k++) {
            pixel_words::Store(to + 4 * k, GriddedPixel(to + 4 * k, from + 4 * k, keep[k], word));
        }
    }
    for (; x < n; x++) {
        pixel_words::Store(to + 4 * x, GriddedPixel(to + 4 * x, from + 4 * x, keep[x], word));
    }
}

// Grid rows are filled; the other rows are copied through the grid's
// columns, which go on where the source ends. Only the part is touched.
QUILLOX_KERNEL void CopyGridRows(FrameBuffer& source, int64_t left, int64_t top,
                                 FrameBuffer& target, uint32_t word, int64_t step, PixelRect part) {
    const int64_t copied = std::min<int64_t>(source.width - left, part.right);
    const int64_t h = std::min<int64_t>(source.height - top, target.height);
    const std::vector<uint32_t> keep = MakeGridColumns(part.left, part.right, step);
    const uint32_t spare = pixel_words::SpareMask();
    for (int64_t y = part.top; y < part.bottom; y++) {
        unsigned char* row = pixel_words::Row(target, y);
        if (y % step == 0) {
            pixel_words::FillColor(row + 4 * part.left, part.right - part.left, word);
            continue;
        }
        int64_t x = part.left;
        if (y < h && copied > part.left) {
            CopyGriddedRow(row + 4 * part.left,
                           pixel_words::Row(source, y + top) + 4 * (left + part.left),
                           copied - part.left, keep.data(), word);
            x = copied;
        }
        for (x = (x + step - 1) / step * step; x < part.right; x += step) {
            pixel_words::Store(row + 4 * x, (pixel_words::Load(row + 4 * x) & spare) | word);
        }
    }
}

void CopyGridRowsPlain(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target,
                       uint32_t word, int64_t step, PixelRect part) {
    CopyGridRows(source, left, top, target, word, step, part);
}

QUILLOX_WIDE void CopyGridRowsWide(FrameBuffer& source, int64_t left, int64_t top,
                                   FrameBuffer& target, uint32_t word, int64_t step,
                                   PixelRect part) {
    CopyGridRows(source, left, top, target, word, step, part);
}

}  // namespace

void CopyGridBuf(FrameBuffer& source, FrameBuffer& target, long color, int32_t mag) {
    CopyGridBufAt(source, 0, 0, target, color, mag);
}

void CopyGridBufAt(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target, long color,
                   int32_t mag) {
    CopyGridBufPart(source, left, top, target, color, mag, WholeOf(target));
}

void CopyGridBufPart(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target,
                     long color, int32_t mag, PixelRect part) {
    if (mag <= 2) {
        CopyBufPart(source, left, top, target, part);
        return;
    }
    part = ClipToBuf(part, target);
    if (left < 0 || top < 0 || IsEmpty(part)) return;
    const uint32_t word = pixel_words::ColorWord(static_cast<uint32_t>(color));
    if (ActiveVectorPath() == VectorPath::Wide) {
        CopyGridRowsWide(source, left, top, target, word, mag, part);
        return;
    }
    CopyGridRowsPlain(source, left, top, target, word, mag, part);
}

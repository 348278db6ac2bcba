/*
 * Turns art records into magnified pixels and back, and lays a grid over the pixels. Drawing goes
 * from spans through palette colours to square blocks; capturing reads the top-left pixel of each
 * block, measures the picture first and rewrites the record only if it fits. The grid is either
 * drawn in place or merged into a copy, and the copying entry points all end in CopyGridBufPart,
 * which clips and then picks a vector path. Functions without a mag argument read the shared
 * artMag, which has to be the magnification the buffer was drawn at.
 */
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
    // Byte 0 lands in bits 16 to 23 and byte 2 in the lowest, so the bytes 200, 100, 50 read as
    // 0xC86432. Byte 3 is left out, so a spare byte can't make a sample differ from pcolor.
    return p[2] | (p[1] << 8) | (static_cast<uint32_t>(p[0]) << 16);
}

// What a capture would build, found before the record is touched.
struct Extent {
    int maxX = 0;
    int maxY = 0;
    int runs = 0;
    int longestRun = 0;
};

// Needs artMag >= 1, which BufToArt checks first: at 0 the sample position would never reach the
// buffer's edge. The extent stays 0, 0 both for an empty picture and for one with only its first
// sample opaque; runs tells them apart.
Extent MeasureSamples(const FrameBuffer& buf) {
    Extent e;
    for (int i = 0; static_cast<int64_t>(i) * artMag < buf.height; i++) {
        const unsigned char* row = pixel_words::Row(buf, static_cast<int64_t>(i) * artMag);
        int run = 0;
        for (int j = 0; static_cast<int64_t>(j) * artMag < buf.width; j++) {
            if (SampleAt(row, static_cast<int64_t>(j) * artMag) == pcolor) {
                run = 0;
                continue;
            }
            // A run starts at the first opaque sample after a transparent one or at the row's
            // start. A row of opaque, opaque, transparent, opaque counts two runs, with longestRun
            // 2 and maxX 3.
            if (run == 0) e.runs++;
            run++;
            if (run > e.longestRun) e.longestRun = run;
            if (j > e.maxX) e.maxX = j;
            if (i > e.maxY) e.maxY = i;
        }
    }
    return e;
}

// GetColorPalette for a run of samples: neighbours mostly share a colour.
struct SlotCache {
    const palette& pal;
    uint32_t color = 0;
    int32_t slot = -1;
    int32_t SlotOf(uint32_t v) {
        // Colour 0 is a real colour, so the negative slot, not the initial colour, marks the cache
        // as unfilled.
        if (slot < 0 || v != color) {
            color = v;
            slot = GetColorPalette(pal, v);
        }
        return slot;
    }
};

}  // namespace

void DrawArtPixel(FrameBuffer& buf, int64_t x, int64_t y, uint32_t color) {
    DrawArtPixel(buf, x, y, color, artMag);
}

void DrawArtPixel(FrameBuffer& buf, int64_t x, int64_t y, uint32_t color, int mag) {
    int64_t x0 = x * mag;
    int64_t y0 = y * mag;
    // Blocks are cut at the right and bottom edges: at mag 8 in a buffer 30 wide, art column 3
    // fills pixels 24 to 29. An empty buffer or a mag below 1 leaves no pixels and returns before
    // Row is used.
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

void ArtToBuf(art& a, palette& pal, FrameBuffer& buf) {
    ArtToBuf(a, pal, buf, artMag);
}

void ArtToBuf(art& a, palette& pal, FrameBuffer& buf, int mag) {
    buf.Clear();
    if (mag < 1) return;
    int64_t originX = std::abs(int{a.left});
    int64_t originY = std::abs(int{a.top});
    // lastSpan is inclusive, so a negative one draws nothing. Where spans overlap, the later one
    // wins.
    int last = a.lastSpan < kSpanCap ? a.lastSpan : kSpanCap - 1;
    for (int s = 0; s <= last; s++) {
        const span& sp = a.spans[s];
        // xEnd is exclusive: a span from 10 to 14 holds four pixels. Zero or negative counts draw
        // nothing, which the empty closing record written by BufToArt relies on.
        int count = sp.xEnd - sp.xStart;
        if (count > kPixelCap) count = kPixelCap;
        for (int k = 0; k < count; k++) {
            int64_t x = originX + sp.xStart + k;
            int64_t y = originY + sp.y;
            DrawArtPixel(buf, x, y, SlotColor(pal, sp.pixels[k]), mag);
        }
    }
}

bool BufToArt(art& a, palette& pal, FrameBuffer& buf) {
    if (artMag < 1) return false;
    // Measuring comes before the first write to the record, so a refusal leaves it untouched. The
    // two limits also keep n and count inside the arrays in the loops below.
    Extent e = MeasureSamples(buf);
    // Record n behind the last built span is processed too, so one stays free.
    if (e.longestRun > kPixelCap || e.runs > kSpanCap - 1) return false;

    std::memset(a.spans, 0, sizeof a.spans);
    a.left = static_cast<int16_t>(a.right - e.maxX);
    a.top = static_cast<int16_t>(a.bottom - e.maxY);
    SlotCache slots{pal};
    int n = 0;
    int count = 0;
    // Both loops go one sample past the extent. The extra column is transparent, so a run reaching
    // maxX is closed there; without it, count would carry over into the next row.
    for (int i = 0; i <= e.maxY + 1; i++) {
        const int64_t y = static_cast<int64_t>(i) * artMag;
        const unsigned char* row = y < buf.height ? pixel_words::Row(buf, y) : nullptr;
        for (int j = 0; j <= e.maxX + 1; j++) {
            const int64_t x = static_cast<int64_t>(j) * artMag;
            // Samples outside the buffer are transparent.
            const uint32_t v = row != nullptr && x < buf.width ? SampleAt(row, x) : pcolor;
            if (v != pcolor) {
                a.spans[n].pixels[count] = static_cast<int16_t>(slots.SlotOf(v));
                a.spans[n].y = static_cast<int16_t>(a.top + i);
                count++;
            } else if (count > 0) {
                // Coordinates are relative to the anchor. With right 5 and maxX 12, left is -7; a
                // run in columns 1 to 3 closes at j = 4 with xEnd -3 and xStart -6, and ArtToBuf
                // draws it from 7 - 6 = column 1 again.
                a.spans[n].xEnd = static_cast<int16_t>(a.left + j);
                a.spans[n].xStart = static_cast<int16_t>(a.left + j - count);
                n++;
                count = 0;
            }
        }
    }
    // This names the zeroed record behind the last run, not the run itself. With no opaque sample
    // it is 0.
    a.lastSpan = static_cast<int16_t>(n);
    return true;
}

void GridToBuf(FrameBuffer& buf, long color) {
    if (artMag <= 2 || buf.data == nullptr) return;
    const int64_t step = artMag;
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
            // Only the colour bytes change; the spare byte keeps its value.
            pixel_words::Store(row + 4 * x, (pixel_words::Load(row + 4 * x) & spare) | word);
        }
    }
}

namespace {

// Per column of a gridded row from left to right, the colour bytes a copy
// keeps from the source: none on a grid line, where the grid's colour goes
// instead. The row is so copied without a test per pixel.
std::vector<uint32_t> MakeGridColumns(int64_t left, int64_t right, int64_t step) {
    std::vector<uint32_t> keep(static_cast<size_t>(right - left), pixel_words::ColorMask());
    // Starts at the first multiple of step at or after left: for left 5 and step 4 that is 8,
    // entry 3 of the result. Entries count from left, not from the row's start.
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

// The two rows must not overlap, as __restrict promises, so source and target have to be separate
// buffers. Full runs of kRun pixels give the inner loop a fixed length; the second loop takes the
// remainder.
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
                                 FrameBuffer& target, uint32_t word, PixelRect part) {
    const int64_t step = artMag;
    // The target column where the source ends, at most part.right. It can be at or below
    // part.left, even negative; then nothing is copied and the row gets grid lines only.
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
        // Continues at the next grid column: with copied at 10 and step 4, that is 12. Pixels
        // between the lines here keep what the target held.
        for (x = (x + step - 1) / step * step; x < part.right; x += step) {
            pixel_words::Store(row + 4 * x, (pixel_words::Load(row + 4 * x) & spare) | word);
        }
    }
}

// The two wrappers share one body, so both vector paths draw the same pixels; changes belong in
// CopyGridRows.
void CopyGridRowsPlain(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target,
                       uint32_t word, PixelRect part) {
    CopyGridRows(source, left, top, target, word, part);
}

QUILLOX_WIDE void CopyGridRowsWide(FrameBuffer& source, int64_t left, int64_t top,
                                   FrameBuffer& target, uint32_t word, PixelRect part) {
    CopyGridRows(source, left, top, target, word, part);
}

}  // namespace

void CopyGridBuf(FrameBuffer& source, FrameBuffer& target, long color) {
    CopyGridBufAt(source, 0, 0, target, color);
}

void CopyGridBufAt(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target,
                   long color) {
    CopyGridBufPart(source, left, top, target, color, WholeOf(target));
}

void CopyGridBufPart(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target,
                     long color, PixelRect part) {
    if (artMag <= 2) {
        CopyBufPart(source, left, top, target, part);
        return;
    }
    // Clipping also makes part.left and part.top non-negative, which the rounding to grid columns
    // and the access to target rows depend on.
    part = ClipToBuf(part, target);
    if (left < 0 || top < 0 || IsEmpty(part)) return;
    const uint32_t word = pixel_words::ColorWord(static_cast<uint32_t>(color));
    if (ActiveVectorPath() == VectorPath::Wide) {
        CopyGridRowsWide(source, left, top, target, word, part);
        return;
    }
    CopyGridRowsPlain(source, left, top, target, word, part);
}

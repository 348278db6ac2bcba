// Fills, replaces, lines, boxes and flips of art pixels, and the art pixel under a point.
#include "edit/art_tools.h"

#include <algorithm>
#include <cstdlib>

#include "gfx/pixel_words.h"
#include "rom/quillox_palette.h"

namespace {

// Plain division rounds toward zero, which would put pixels on both sides of an edge into the same
// block. This rounds down instead: with d = 8, v = -1 gives -((1 + 7) / 8) = -1, and v = -9 gives
// -2. d must be positive.
int64_t FloorDiv(int64_t v, int64_t d) {
    return v >= 0 ? v / d : -((-v + d - 1) / d);
}

// A mag below 1 gives zero columns and rows, so this is false for any point then, and callers that
// start with it need no check of mag themselves.
bool Inside(const FrameBuffer& buf, int mag, ArtPoint p) {
    return p.x >= 0 && p.y >= 0 && p.x < ArtColumns(buf, mag) && p.y < ArtRows(buf, mag);
}

// The colour bytes of art pixel p, which the caller keeps inside.
uint32_t SampleWord(const FrameBuffer& buf, int mag, int64_t x, int64_t y) {
    // A pixel takes four bytes, and the block's top-left pixel stands for the whole block. The
    // mask drops the bits that are not colour, so that two samples can be compared as plain words.
    return pixel_words::Load(pixel_words::Row(buf, y * mag) + 4 * x * mag) &
           pixel_words::ColorMask();
}

// Art pixels x0..x1 (inclusive) of art row y, clipped to buf.
void FillArtRun(FrameBuffer& buf, int mag, int64_t x0, int64_t x1, int64_t y, uint32_t word) {
    // The run is turned into buffer pixels and cut there, because the last column or row may be a
    // partial block. With mag 4 and a width of 10, art pixel 2 covers pixels 8 and 9, not 8 to 11.
    const int64_t left = std::max<int64_t>(0, x0 * mag);
    const int64_t right = std::min<int64_t>(buf.width, (x1 + 1) * mag);
    const int64_t top = std::max<int64_t>(0, y * mag);
    const int64_t bottom = std::min<int64_t>(buf.height, (y + 1) * mag);
    if (left >= right) return;
    for (int64_t py = top; py < bottom; ++py) {
        pixel_words::FillColor(pixel_words::Row(buf, py) + 4 * left, right - left, word);
    }
}

// An art pixel from which FillArea still has to grow a run.
struct Seed {
    int64_t x, y;
};

}  // namespace

int32_t ArtColumns(const FrameBuffer& buf, int mag) {
    // Rounded up, so a block cut off by the edge still counts: a width of 10 at mag 4 gives (10 +
    // 3) / 4 = 3. The corner of the last column therefore still lies inside the buffer, which
    // SampleWord relies on.
    return mag < 1 ? 0 : (buf.width + mag - 1) / mag;
}

int32_t ArtRows(const FrameBuffer& buf, int mag) {
    return mag < 1 ? 0 : (buf.height + mag - 1) / mag;
}

int32_t ArtPixelColor(const FrameBuffer& buf, int mag, ArtPoint at) {
    if (!Inside(buf, mag, at)) return -1;
    return buf.GetPixel(at.x * mag, at.y * mag);
}

CanvasSpot SpotOnImage(int32_t px, int32_t py, int32_t imageWidth, int32_t imageHeight, int mag,
                       ArtPoint view) {
    CanvasSpot spot;
    if (mag < 1) return spot;
    spot.inside = px >= 0 && py >= 0 && px < imageWidth && py < imageHeight;
    // The position is worked out even when inside is false, so a pointer that has left the image
    // still maps to an art pixel. With mag 8 and view.x = 5, px = -1 gives -1 + 5 = 4, the column
    // just left of the view.
    spot.art = {static_cast<int32_t>(FloorDiv(px, mag) + view.x),
                static_cast<int32_t>(FloorDiv(py, mag) + view.y)};
    return spot;
}

void PaintArtPixel(FrameBuffer& buf, int mag, ArtPoint origin, ArtPoint p, uint32_t color,
                   bool keepGrid) {
    if (mag < 1) return;
    // Up to mag 2 the whole block is painted even with keepGrid.
    const int64_t skip = keepGrid && mag > 2 ? 1 : 0;
    int64_t x0 = (int64_t{p.x} - origin.x) * mag + skip;
    int64_t y0 = (int64_t{p.y} - origin.y) * mag + skip;
    // The far edges must be taken before x0 and y0 are clamped. A block at x0 = -8 with mag 8 ends
    // at 0 and paints nothing; measured from a clamped x0 it would end at 8 and cover its
    // neighbour. With a grid, skip is taken off again, so block 2 at mag 8 paints pixels 17 to 23.
    const int64_t x1 = std::min<int64_t>(buf.width, x0 - skip + mag);
    const int64_t y1 = std::min<int64_t>(buf.height, y0 - skip + mag);
    x0 = std::max<int64_t>(0, x0);
    y0 = std::max<int64_t>(0, y0);
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t word = pixel_words::ColorWord(color);
    for (int64_t y = y0; y < y1; ++y) {
        pixel_words::FillColor(pixel_words::Row(buf, y) + 4 * x0, x1 - x0, word);
    }
}

// A scan-line fill: each run of the old colour is filled whole, and the
// rows above and below are searched for runs that touch it.
bool FillArea(FrameBuffer& buf, int mag, ArtPoint at, uint32_t color) {
    if (!Inside(buf, mag, at)) return false;
    const uint32_t word = pixel_words::ColorWord(color);
    const uint32_t old = SampleWord(buf, mag, at.x, at.y);
    // A filled pixel is recognised by no longer having the old colour. If both colours were equal,
    // the runs would go on matching and the loop would not end.
    if (old == word) return false;
    const int64_t columns = ArtColumns(buf, mag), rows = ArtRows(buf, mag);
    std::vector<Seed> seeds = {{at.x, at.y}};
    while (!seeds.empty()) {
        const Seed s = seeds.back();
        seeds.pop_back();
        // Several seeds can lie in one run, for instance when it is reached from above and from
        // below. The first one popped fills it, and the others are dropped here.
        if (SampleWord(buf, mag, s.x, s.y) != old) continue;
        int64_t x0 = s.x, x1 = s.x;
        while (x0 > 0 && SampleWord(buf, mag, x0 - 1, s.y) == old) --x0;
        while (x1 + 1 < columns && SampleWord(buf, mag, x1 + 1, s.y) == old) ++x1;
        FillArtRun(buf, mag, x0, x1, s.y, word);
        // The neighbour rows are searched between x0 and x1, and one seed is pushed where a
        // matching stretch begins. If the matches across four columns are yes, yes, no, yes, the
        // seeds are columns 0 and 3. A stretch reaching past x0 or x1 is widened when its seed is
        // popped. Diagonal neighbours are not looked at, which keeps the fill 4-connected.
        for (int64_t y : {s.y - 1, s.y + 1}) {
            if (y < 0 || y >= rows) continue;
            bool inRun = false;
            for (int64_t x = x0; x <= x1; ++x) {
                const bool match = SampleWord(buf, mag, x, y) == old;
                if (match && !inRun) seeds.push_back({x, y});
                inRun = match;
            }
        }
    }
    return true;
}

bool ReplaceColor(FrameBuffer& buf, int mag, ArtPoint at, uint32_t color) {
    if (!Inside(buf, mag, at)) return false;
    const uint32_t word = pixel_words::ColorWord(color);
    const uint32_t old = SampleWord(buf, mag, at.x, at.y);
    if (old == word) return false;
    const int64_t columns = ArtColumns(buf, mag), rows = ArtRows(buf, mag);
    for (int64_t y = 0; y < rows; ++y) {
        for (int64_t x = 0; x < columns; ++x) {
            if (SampleWord(buf, mag, x, y) != old) continue;
            int64_t end = x;
            while (end + 1 < columns && SampleWord(buf, mag, end + 1, y) == old) ++end;
            FillArtRun(buf, mag, x, end, y, word);
            // The loop's own step then goes to end + 1, which is past the row or already known not
            // to match.
            x = end;
        }
    }
    return true;
}

// The nearest of the eight directions, split at 22.5 degrees on either
// side (tan 22.5 is about 0.4142); a diagonal takes the longer leg.
ArtPoint SnapTo45(ArtPoint from, ArtPoint to) {
    // The differences are taken in 64 bits, so neither they nor the products with 10000 below can
    // overflow.
    const int64_t dx = int64_t{to.x} - from.x, dy = int64_t{to.y} - from.y;
    const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
    // From (0, 0), the point (10, 3) compares 30000 with 41420 and becomes (10, 0). For (10, 6)
    // neither test holds, so the longer leg of 10 gives (10, 10). When both points are equal, this
    // first test returns the point unchanged.
    if (ay * 10000 <= ax * 4142) return {to.x, from.y};
    if (ax * 10000 <= ay * 4142) return {from.x, to.y};
    const int64_t leg = std::max(ax, ay);
    return {static_cast<int32_t>(from.x + (dx < 0 ? -leg : leg)),
            static_cast<int32_t>(from.y + (dy < 0 ? -leg : leg))};
}

std::vector<ArtPoint> ShapeOutline(const ArtShape& shape) {
    if (shape.kind == ShapeKind::kLine) {
        // The start is put in before ArtLine's points, so a line whose ends coincide still has an
        // art pixel.
        std::vector<ArtPoint> line = {shape.from};
        for (ArtPoint p : ArtLine(shape.from, shape.to)) line.push_back(p);
        return line;
    }
    const PixelRect box = ShapeBounds(shape);
    std::vector<ArtPoint> outline;
    for (int32_t x = box.left; x < box.right; ++x) outline.push_back({x, box.top});
    // A box one row high has the same top and bottom row, which must not be listed twice. The
    // sides below leave out the corners for the same reason: a 3 x 3 box gives 3 + 3 + 2 = 8
    // points, and one 1 wide and 4 high gives 4.
    if (box.bottom - box.top > 1) {
        for (int32_t x = box.left; x < box.right; ++x) outline.push_back({x, box.bottom - 1});
    }
    for (int32_t y = box.top + 1; y < box.bottom - 1; ++y) {
        outline.push_back({box.left, y});
        if (box.right - box.left > 1) outline.push_back({box.right - 1, y});
    }
    return outline;
}

PixelRect ShapeBounds(const ArtShape& shape) {
    // The ends may come in any order. From (5, 2) to (3, 7) gives left 3, top 2, right 6, bottom
    // 8; equal ends give a box of one art pixel.
    return {std::min(shape.from.x, shape.to.x), std::min(shape.from.y, shape.to.y),
            std::max(shape.from.x, shape.to.x) + 1, std::max(shape.from.y, shape.to.y) + 1};
}

void DrawShape(FrameBuffer& buf, int mag, ArtPoint origin, const ArtShape& shape, uint32_t color,
               bool keepGrid) {
    if (shape.kind != ShapeKind::kFilledBox) {
        for (ArtPoint p : ShapeOutline(shape)) PaintArtPixel(buf, mag, origin, p, color, keepGrid);
        return;
    }
    // Clipped to the buffer first, so a box far outside costs nothing.
    const PixelRect box = ShapeBounds(shape);
    const int64_t top = std::max<int64_t>(box.top, origin.y);
    const int64_t bottom = std::min<int64_t>(box.bottom, origin.y + ArtRows(buf, mag));
    const int64_t left = std::max<int64_t>(box.left, origin.x);
    const int64_t right = std::min<int64_t>(box.right, origin.x + ArtColumns(buf, mag));
    // Without grid lines to spare, neighbouring blocks touch and a row can be filled as one run.
    // Up to mag 2 PaintArtPixel spares nothing either, so both ways give the same picture.
    if (!keepGrid || mag <= 2) {
        for (int64_t y = top; y < bottom; ++y) {
            FillArtRun(buf, mag, left - origin.x, right - 1 - origin.x, y - origin.y,
                       pixel_words::ColorWord(color));
        }
        return;
    }
    // Here the gaps between the blocks must survive, so the blocks are painted singly.
    for (int64_t y = top; y < bottom; ++y) {
        for (int64_t x = left; x < right; ++x) {
            PaintArtPixel(buf, mag, origin, {static_cast<int32_t>(x), static_cast<int32_t>(y)},
                          color, true);
        }
    }
}

PixelRect OpaqueBounds(const FrameBuffer& buf, int mag) {
    const uint32_t clear = pixel_words::ColorWord(pcolor);
    const int32_t columns = ArtColumns(buf, mag), rows = ArtRows(buf, mag);
    // The box starts inside out, so the first opaque pixel sets all four sides: one at (4, 2)
    // gives left 4, top 2, right 5, bottom 3. Since right becomes at least 1 then, a right of 0 at
    // the end means that none was found.
    PixelRect box = {columns, rows, 0, 0};
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < columns; ++x) {
            if (SampleWord(buf, mag, x, y) == clear) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x + 1);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    if (box.right == 0) return {};
    return box;
}

bool FlipArt(FrameBuffer& buf, int mag, bool horizontal) {
    const PixelRect box = OpaqueBounds(buf, mag);
    if (IsEmpty(box)) return false;
    const int32_t w = box.right - box.left, h = box.bottom - box.top;
    // The colours are copied out before anything is painted, since the flip writes over pixels it
    // still has to read. Transparent pixels inside the box are copied too, so holes move along
    // with the sprite.
    std::vector<uint32_t> colors(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            colors[static_cast<size_t>(y) * w + x] =
                static_cast<uint32_t>(buf.GetPixel((box.left + x) * mag, (box.top + y) * mag));
        }
    }
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Counted from the box's edge, not the buffer's, which keeps the sprite in its place:
            // in a box 5 wide, column 1 takes its colour from column 3.
            const int32_t fromX = horizontal ? w - 1 - x : x;
            const int32_t fromY = horizontal ? y : h - 1 - y;
            PaintArtPixel(buf, mag, {0, 0}, {box.left + x, box.top + y},
                          colors[static_cast<size_t>(fromY) * w + fromX]);
        }
    }
    return true;
}

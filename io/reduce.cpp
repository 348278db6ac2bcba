// The colour reduction of the picture imports: area, palette, nearest slots and drawing.
#include "io/reduce.h"

#include <string>

#include "gfx/art-buf.h"
#include "gfx/opaque.h"

namespace {

// Brings a picture of many colours down to the 16 slots of a palette and draws it. RgbPictureToBuf
// clips the wanted portion, lists its ROM colours bottom row first and passes them to
// DrawReducedArea, which counts them, may rebuild the palette from the counts, and draws each
// pixel in its nearest slot colour. The row order matters twice: drawing turns it back, and the
// counting treats the first pixel specially. BufToRgb goes the other way, from buffer to picture.
int32_t SampleAt(const FrameBuffer& buf, int64_t x, int64_t y, int32_t mag) {
    return buf.GetPixel(static_cast<int>(x * mag), static_cast<int>(y * mag));
}

// The two lists run in parallel: counts[e] belongs to colors[e]. Entry 0 is there from the start
// and stands for colour 0.
struct Histogram {
    std::vector<uint16_t> colors{0};
    std::vector<int32_t> counts{0};
};

// Counts as the tools that wrote these palettes did: the first pixel always
// counts for entry 0, and a colour's first sighting only adds its entry.
// Clear pixels are not counted; the first counted pixel is the first one.
IoResult CountColors(const std::vector<int32_t>& store, Histogram& hist) {
    // One place for each 16-bit colour, -1 meaning not met yet. For pixels A, A, B, B, B, with A
    // and B not 0, the first A counts for entry 0, the second adds A with count 0, and B ends at
    // 2: the counts are 1, 0, 2.
    std::vector<int16_t> entryOf(65536, -1);
    entryOf[0] = 0;
    bool first = true;
    for (int32_t color : store) {
        if (color < 0) continue;
        if (first) {
            first = false;
            hist.counts[0]++;
            continue;
        }
        int16_t e = entryOf[color];
        if (e >= 0) {
            hist.counts[e]++;
            continue;
        }
        if (hist.colors.size() == kMaxImportColors) {
            return Refuse<IoResult>("the area to import holds more than 1000 colours",
                                    IoKind::kTooLarge);
        }
        entryOf[color] = static_cast<int16_t>(hist.colors.size());
        hist.colors.push_back(static_cast<uint16_t>(color));
        hist.counts.push_back(0);
    }
    return IoResult{};
}

// Takes the histogram by value because each chosen count is set to 0 to keep it from being chosen
// again. The comparison is strict, so on a tie the colour met earlier wins. Counts of 1, 0, 2 put
// entry 2 in slot 1 and entry 0 in slot 2; the remaining slots become 0, and the entry with count
// 0 is never taken.
void TakePalette(Histogram hist, palette& pal) {
    for (int slot = 1; slot <= 15; slot++) {
        size_t best = 0;
        int32_t bestCount = 0;
        for (size_t e = 0; e < hist.counts.size(); e++) {
            if (hist.counts[e] > bestCount) {
                best = e;
                bestCount = hist.counts[e];
            }
        }
        pal.colors[slot] = 0;
        if (bestCount == 0) continue;
        pal.colors[slot] = static_cast<int16_t>(hist.colors[best]);
        hist.counts[best] = 0;
    }
}

int Channel(int c, int shift) {
    return (c >> shift) & 31;
}

// An exact match wins at once; otherwise the smallest sum of squared channel differences does, the
// lower slot on a tie. A channel of 10 against slots with 8 and 13, the others equal, gives 4 and
// 9, so the first is taken. The largest sum is 3 * 31 * 31 = 2883, so some slot always beats the
// starting distance. Slot 0 takes part too.
int16_t Reduce(const palette& pal, uint16_t color) {
    for (int s = 0; s < 16; s++) {
        if (static_cast<uint16_t>(pal.colors[s]) == color) return pal.colors[s];
    }
    int best = 0;
    int bestDistance = 16777215;
    for (int s = 0; s < 16; s++) {
        int dr = Channel(color, 0) - Channel(pal.colors[s], 0);
        int dg = Channel(color, 5) - Channel(pal.colors[s], 5);
        int db = Channel(color, 10) - Channel(pal.colors[s], 10);
        int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = s;
            bestDistance = distance;
        }
    }
    return pal.colors[best];
}

}  // namespace

RgbPicture BufToRgb(const FrameBuffer& buf, int32_t mag) {
    const OpaqueReach reach = FarthestOpaque(buf, mag);
    RgbPicture pic;
    pic.width = reach.maxX + 1;
    pic.height = reach.maxY + 1;
    pic.pixels.assign(static_cast<size_t>(pic.width * pic.height), pcolor);
    for (int64_t y = 0; y < pic.height; y++) {
        for (int64_t x = 0; x < pic.width; x++) {
            int32_t v = SampleAt(buf, x, y, mag);
            if (IsOpaque(v)) pic.pixels[static_cast<size_t>(y * pic.width + x)] = v;
        }
    }
    return pic;
}

// For a 100 x 50 picture, left -5, top 10, right 30, bottom 80 is clipped to columns 0..29 and
// rows 10..49, 1200 pixels. Emptiness is tested before clipping, so that an empty portion isn't
// mistaken for one outside the picture.
IoResult ChooseImportArea(int64_t width, int64_t height, int32_t top, int32_t left, int32_t bottom,
                          int32_t right, ImportArea& area) {
    area = {0, 0, width, height};
    if (bottom != kBitmapWholePicture) {
        // An empty portion (a click without a drag, or one dragged up or to
        // the left) is an empty area, not an error.
        if (right <= left || bottom <= top) {
            area = {};
            return IoResult{};
        }
        area.left = left > 0 ? left : 0;
        area.top = top > 0 ? top : 0;
        area.right = right < width ? right : width;
        area.bottom = bottom < height ? bottom : height;
        if (area.Width() <= 0 || area.Height() <= 0) {
            return Refuse<IoResult>("the portion lies outside the picture", IoKind::kRefused);
        }
    }
    int64_t pixels = area.Width() * area.Height();
    if (pixels > kMaxImportPixels) {
        return Refuse<IoResult>("the area to import has " + std::to_string(pixels) +
                                    " pixels; at most 10000 can be imported",
                                IoKind::kTooLarge);
    }
    return IoResult{};
}

IoResult DrawReducedArea(const std::vector<int32_t>& store, int64_t w, int64_t h, int32_t flags,
                         FrameBuffer& buf, palette& pal, int32_t mag) {
    Histogram hist;
    IoResult r = CountColors(store, hist);
    // Must stay ahead of the palette changes, so that a refusal leaves pal as it was.
    if (!r.ok) return r;
    if (flags & kBitmapPaletteFlag) TakePalette(hist, pal);
    // Set before the drawing loop because Reduce compares against slot 0 as well.
    pal.colors[0] = c256to32(pcolor);
    for (int64_t k = 0; k < h; k++) {
        for (int64_t c = 0; c < w; c++) {
            int32_t color = store[static_cast<size_t>(k * w + c)];
            uint32_t screen =
                color < 0 ? pcolor : c32to256(Reduce(pal, static_cast<uint16_t>(color)));
            // Row 0 of store is the bottom one: with h = 3 it lands on y = 2.
            DrawArtPixel(buf, c, h - 1 - k, screen, mag);
        }
    }
    return r;
}

IoResult RgbPictureToBuf(const RgbPicture& pic, FrameBuffer& buf, palette& pal, int32_t flags,
                         int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t mag) {
    ImportArea area;
    IoResult r = ChooseImportArea(pic.width, pic.height, top, left, bottom, right, area);
    if (!r.ok) return r;
    std::vector<int32_t> store;
    store.reserve(static_cast<size_t>(area.Width() * area.Height()));
    for (int64_t y = area.bottom - 1; y >= area.top; y--) {
        for (int64_t x = area.left; x < area.right; x++) {
            uint32_t screen = pic.pixels[static_cast<size_t>(y * pic.width + x)];
            // -1 lies outside the 16-bit colours, so a clear pixel can't be confused with a real
            // one.
            store.push_back(screen == kClearPixel ? -1 : static_cast<uint16_t>(c256to32(screen)));
        }
    }
    return DrawReducedArea(store, area.Width(), area.Height(), flags, buf, pal, mag);
}

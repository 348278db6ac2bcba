// The fuzz targets' checks of an import: what it drew, where, and what it left of the palette.
#include "fuzz/checks.h"

#include <algorithm>
#include <cstring>

#include "app/main.h"
#include "fuzz/harness.h"
#include "io/import.h"
#include "io/reduce.h"

// The buffer lives across runs and is set up just once, so it still holds the last run's pixels
// until MarkUndrawn resets it; the checks below rely on that reset coming before the import.
FrameBuffer& Canvas() {
    static FrameBuffer canvas;
    if (canvas.data == nullptr) canvas.Init(200, 160);
    return canvas;
}

void MarkUndrawn(FrameBuffer& buf) {
    // Works bytewise because kUndrawn repeats 1 in each channel.
    std::memset(buf.data, 1, static_cast<size_t>(buf.width) * buf.height * 4);
}

bool DrawnOnlyWithin(const FrameBuffer& buf, int64_t width, int64_t height) {
    for (int y = 0; y < buf.height; y++) {
        for (int x = 0; x < buf.width; x++) {
            if (x < width && y < height) continue;
            if (static_cast<uint32_t>(buf.GetPixel(x, y)) != kUndrawn) return false;
        }
    }
    return true;
}

bool Undrawn(const FrameBuffer& buf) {
    // A 0 x 0 area exempts no pixel.
    return DrawnOnlyWithin(buf, 0, 0);
}

bool IsSlotColor(const palette& pal, int32_t pixel) {
    for (int k = 0; k < 16; k++)
        if (static_cast<uint32_t>(pixel) == c32to256(pal.colors[k])) return true;
    return false;
}

void MakeTestPalette(palette& pal) {
    pal.offset = 0x55F0;
    pal.colors[0] = c256to32(0x123456);
    // The multiplier is odd, so masking to 15 bits keeps these slots distinct: slot 1 is 0x0428,
    // slot 32 wraps to 0x0427.
    for (int k = 1; k < 97; k++) pal.colors[k] = static_cast<int16_t>((k * 0x0421 + 7) & 0x7FFF);
}

bool CheckImportOutcome(const IoResult& r, int32_t flags, const palette& pal, const palette& before,
                        const FrameBuffer& buf) {
    if (!r.ok) {
        FUZZ_CHECK(!r.reason.empty());
        FUZZ_CHECK(std::memcmp(&pal, &before, sizeof pal) == 0);
        FUZZ_CHECK(Undrawn(buf));
        return false;
    }
    FUZZ_CHECK(pal.offset == before.offset);
    FUZZ_CHECK(pal.colors[0] == c256to32(pcolor));
    // With the flag, slots 1 to 15 may change; without it, just slot 0.
    int firstKept = (flags & kBitmapPaletteFlag) ? 16 : 1;
    for (int k = firstKept; k < 97; k++) FUZZ_CHECK(pal.colors[k] == before.colors[k]);
    return true;
}

void CheckDrawnArea(const FrameBuffer& buf, const palette& pal, int64_t width, int64_t height) {
    FUZZ_CHECK(width * height <= kMaxImportPixels);
    FUZZ_CHECK(DrawnOnlyWithin(buf, width * artMag, height * artMag));
    // The area may reach past the buffer: 100 art pixels at magnification 8 span 800 columns, of
    // which 200 exist. A pixel left at kUndrawn fails here, so gaps are caught too.
    for (int y = 0; y < std::min<int64_t>(height * artMag, buf.height); y++)
        for (int x = 0; x < std::min<int64_t>(width * artMag, buf.width); x++)
            FUZZ_CHECK(IsSlotColor(pal, buf.GetPixel(x, y)));
}

void ClipArea(int64_t w, int64_t h, int32_t top, int32_t left, int32_t bottom, int32_t right,
              int64_t& width, int64_t& height) {
    width = w;
    height = h;
    // The other three edges are ignored in this case.
    if (bottom == kBitmapWholePicture) return;
    if (right <= left || bottom <= top) {
        width = height = 0;
        return;
    }
    // Left -2 and right 4 give width 4. An area wholly beside the picture gives a negative size,
    // so callers test for <= 0.
    width = std::min<int64_t>(right, w) - std::max<int64_t>(left, 0);
    height = std::min<int64_t>(bottom, h) - std::max<int64_t>(top, 0);
}

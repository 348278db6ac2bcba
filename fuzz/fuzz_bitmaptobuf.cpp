// Fuzz target of the BMP import.
// BitmapToBuf over arbitrary files, portions, magnifications and the
// palette flag. A refused import draws nothing and leaves the palette; an
// accepted one draws only palette colours, only over the read area, and
// changes no slot it was not asked to; an empty area draws nothing.
//
// Input: flags, magnification, top, left, bottom, right (big-endian 32-bit
// each), then the file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/main.h"
#include "fuzz/checks.h"
#include "fuzz/harness.h"
#include "io/import.h"

namespace {

int64_t Le32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

// The picture's part that the arguments name, clipped to the picture.
void ReadArea(const FuzzInput& file, int32_t top, int32_t left, int32_t bottom, int32_t right,
              int64_t& width, int64_t& height) {
    width = height = 0;
    if (file.size < 26) return;
    int64_t w = Le32(file.data + 18);
    int64_t h = std::abs(Le32(file.data + 22));
    if (w <= 0 || h == 0) return;
    ClipArea(w, h, top, left, bottom, right, width, height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FrameBuffer& buf = Canvas();
    FuzzInput in{data, size};
    int32_t flags = in.Byte();
    artMag = 1 + in.Byte() % 8;
    int32_t top = in.Int32(), left = in.Int32(), bottom = in.Int32(), right = in.Int32();
    std::string path = WriteInputFile("bmp", in.data, in.size);

    static palette pal, before;
    MakeTestPalette(pal);
    before = pal;
    MarkUndrawn(buf);
    IoResult r = BitmapToBuf(path.c_str(), buf, pal, flags, top, left, bottom, right);
    if (!CheckImportOutcome(r, flags, pal, before, buf)) return 0;

    int64_t width, height;
    ReadArea(in, top, left, bottom, right, width, height);
    if (width <= 0 || height <= 0) {
        // An empty area: nothing drawn, and no colour counted for the palette.
        FUZZ_CHECK(Undrawn(buf));
        if (flags & kBitmapPaletteFlag)
            for (int k = 1; k < 16; k++) FUZZ_CHECK(pal.colors[k] == 0);
        return 0;
    }
    CheckDrawnArea(buf, pal, width, height);
    return 0;
}

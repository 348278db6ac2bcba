// Fuzz target of the PNG import.
// PngToBuf over arbitrary files, portions, magnifications and the palette
// flag. A refused import draws nothing and leaves the palette; an accepted
// one draws only palette colours, only over the read area, and changes no
// slot it was not asked to.
//
// Input: flags, magnification, top, left, bottom, right (big-endian 32-bit
// each), then the file. The chunk CRCs of the file are made to fit before
// it is read, so mutations reach the decoder instead of the CRC check.
#include <lodepng.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/checks.h"
#include "fuzz/harness.h"
#include "gfx/art-buf.h"
#include "io/png.h"

namespace {

uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void FitCrcs(std::vector<uint8_t>& png) {
    size_t at = 8;
    while (at + 12 <= png.size()) {
        uint32_t len = Be32(&png[at]);
        if (len > png.size() - at - 12) return;
        uint32_t crc = lodepng_crc32(&png[at + 4], len + 4);
        for (int i = 0; i < 4; i++)
            png[at + 8 + len + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + len;
    }
}

// The picture's part that the arguments name, clipped to the picture.
void ReadArea(const std::vector<uint8_t>& png, int32_t top, int32_t left, int32_t bottom,
              int32_t right, int64_t& width, int64_t& height) {
    width = height = 0;
    if (png.size() < 24) return;
    ClipArea(Be32(&png[16]), Be32(&png[20]), top, left, bottom, right, width, height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FrameBuffer& buf = Canvas();
    FuzzInput in{data, size};
    int32_t flags = in.Byte();
    artMag = 1 + in.Byte() % 8;
    int32_t top = in.Int32(), left = in.Int32(), bottom = in.Int32(), right = in.Int32();
    std::vector<uint8_t> png(in.data, in.data + in.size);
    FitCrcs(png);
    std::string path = WriteInputFile("png", png.data(), png.size());

    static palette pal, before;
    MakeTestPalette(pal);
    before = pal;
    MarkUndrawn(buf);
    IoResult r = PngToBuf(path.c_str(), buf, pal, flags, top, left, bottom, right, artMag);
    if (!CheckImportOutcome(r, flags, pal, before, buf)) return 0;

    int64_t width, height;
    ReadArea(png, top, left, bottom, right, width, height);
    if (width <= 0 || height <= 0) {
        FUZZ_CHECK(Undrawn(buf));
        return 0;
    }
    CheckDrawnArea(buf, pal, width, height);
    return 0;
}

// Fuzz target of the clipboard picture reader and the paste's reduction.
// DecodeDib over arbitrary clipboard pictures, and the paste's reduction
// over what it accepts. A refused picture comes back empty with a reason;
// an accepted one has as many pixels as its size says, each a screen
// colour, and is drawn or refused by the import's limits.
//
// Input: the packed DIB.
#include <cstdint>

#include "fuzz/checks.h"
#include "fuzz/harness.h"
#include "io/dib.h"
#include "io/reduce.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RgbPicture pic;
    IoResult r = DecodeDib(data, size, pic);
    if (!r.ok) {
        FUZZ_CHECK(!r.reason.empty());
        FUZZ_CHECK(pic.pixels.empty());
        return 0;
    }
    FUZZ_CHECK(pic.width > 0 && pic.height > 0 && pic.width * pic.height <= kMaxDibPixels);
    FUZZ_CHECK(pic.pixels.size() == static_cast<size_t>(pic.width * pic.height));
    for (uint32_t c : pic.pixels) FUZZ_CHECK(c <= 0xFFFFFF);
    if (pic.width * pic.height > kMaxImportPixels) return 0;
    FrameBuffer& buf = Canvas();
    buf.Clear();
    palette pal{};
    RgbPictureToBuf(pic, buf, pal, 0, 0, 0, kBitmapWholePicture, 0, 1);
    return 0;
}

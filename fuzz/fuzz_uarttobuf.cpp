// Fuzz target of the raw tile import.
// UArtToBuf over arbitrary files and tile counts, compared pixel by pixel
// with the tiles as the file lays them out (column by column, two pixels a
// byte, the left one high); bytes the file lacks show slot 0.
//
// Input: magnification, tiles across, tiles down (big-endian 32-bit each),
// then the file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/main.h"
#include "fuzz/checks.h"
#include "fuzz/harness.h"
#include "io/import.h"

namespace {

int ExpectedSlot(const FuzzInput& file, int64_t down, int64_t px, int64_t py) {
    int64_t tile = (px / 8) * down + py / 8;
    int64_t at = tile * 32 + (py % 8) * 4 + (px % 8) / 2;
    if (at >= static_cast<int64_t>(file.size)) return 0;
    uint8_t b = file.data[at];
    return px % 2 == 0 ? b >> 4 : b & 15;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FrameBuffer& buf = Canvas();
    FuzzInput in{data, size};
    artMag = 1 + in.Byte() % 8;
    int32_t across = in.Int32(), down = in.Int32();
    std::string path = WriteInputFile("tiles", in.data, in.size);

    static palette pal, before;
    MakeTestPalette(pal);
    before = pal;
    MarkUndrawn(buf);
    UArtResult r = UArtToBuf(path.c_str(), across, down, buf, pal);
    FUZZ_CHECK(std::memcmp(&pal, &before, sizeof pal) == 0);
    if (!r.ok || across <= 0 || down <= 0) {
        FUZZ_CHECK(Undrawn(buf));
        return 0;
    }
    int64_t tiles = int64_t{across} * down;
    int64_t held = static_cast<int64_t>(in.size / 32);
    FUZZ_CHECK(r.missingTiles == tiles - std::min(tiles, held));

    int64_t width = int64_t{across} * 8 * artMag, height = int64_t{down} * 8 * artMag;
    FUZZ_CHECK(DrawnOnlyWithin(buf, width, height));
    for (int y = 0; y < std::min<int64_t>(height, buf.height); y++) {
        for (int x = 0; x < std::min<int64_t>(width, buf.width); x++) {
            int slot = ExpectedSlot(in, down, x / artMag, y / artMag);
            FUZZ_CHECK(static_cast<uint32_t>(buf.GetPixel(x, y)) == c32to256(pal.colors[slot]));
        }
    }
    return 0;
}

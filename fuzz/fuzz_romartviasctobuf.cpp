// Fuzz target of the SC import.
// ROMArtViaSCToBuf over arbitrary SC text and tile ROM bytes: it draws only
// palette colours, only within the 10 x 10 tiles an SC file can name, never
// touches the palette, and a refused import draws nothing.
//
// Input: magnification, the SC text's length (big-endian 16-bit), the SC
// text, then the tile ROM.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/main.h"
#include "fuzz/checks.h"
#include "fuzz/harness.h"
#include "io/import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FrameBuffer& buf = Canvas();
    FuzzInput in{data, size};
    artMag = 1 + in.Byte() % 8;
    size_t scLength = static_cast<uint16_t>(in.Int16());
    scLength = std::min(scLength, in.size);
    std::string sc = WriteInputFile("sc", in.data, scLength);
    std::string rom = WriteInputFile("tilerom", in.data + scLength, in.size - scLength);

    static palette pal, before;
    MakeTestPalette(pal);
    before = pal;
    MarkUndrawn(buf);
    ScResult r = ROMArtViaSCToBuf(rom.c_str(), sc.c_str(), buf, pal);
    FUZZ_CHECK(std::memcmp(&pal, &before, sizeof pal) == 0);
    if (!r.ok) {
        FUZZ_CHECK(Undrawn(buf));
        return 0;
    }
    FUZZ_CHECK(r.tilesDrawn >= 0 && r.linesSkipped >= 0);
    FUZZ_CHECK(r.tilesPastEnd >= 0 && r.tilesPastEnd <= r.tilesDrawn);
    int64_t extent = 80 * artMag;
    FUZZ_CHECK(DrawnOnlyWithin(buf, extent, extent));
    for (int y = 0; y < std::min<int64_t>(extent, buf.height); y++) {
        for (int x = 0; x < std::min<int64_t>(extent, buf.width); x++) {
            int32_t pixel = buf.GetPixel(x, y);
            FUZZ_CHECK(static_cast<uint32_t>(pixel) == kUndrawn || IsSlotColor(pal, pixel));
        }
    }
    if (r.tilesDrawn == 0) FUZZ_CHECK(Undrawn(buf));
    return 0;
}

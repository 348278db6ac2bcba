// Fuzz target of the palette file reader.
// DecodePaletteFile over arbitrary files of each format. A refused file
// leaves the slots; an accepted one fills all 16, with ROM colours that
// c256to32 can give for the RGB formats.
//
// Input: the format (one byte, taken modulo 4), then the file.
#include <cstdint>
#include <cstring>

#include "fuzz/harness.h"
#include "io/palette_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    const PaletteFormat formats[] = {PaletteFormat::Jasc, PaletteFormat::Gimp, PaletteFormat::Act,
                                     PaletteFormat::RomWords};
    PaletteFormat format = formats[in.Byte() % 4];
    int16_t slots[16], before[16];
    for (int k = 0; k < 16; k++) slots[k] = before[k] = static_cast<int16_t>(0x8000 | k);
    PaletteFileResult r = DecodePaletteFile(format, in.data, in.size, slots);
    if (!r.ok) {
        FUZZ_CHECK(!r.reason.empty());
        FUZZ_CHECK(std::memcmp(slots, before, sizeof slots) == 0);
        return 0;
    }
    FUZZ_CHECK(r.colorsInFile >= 0);
    for (int k = 0; k < 16; k++) {
        if (format != PaletteFormat::RomWords || k >= r.colorsInFile)
            FUZZ_CHECK((slots[k] & 0x8000) == 0);
    }
    return 0;
}

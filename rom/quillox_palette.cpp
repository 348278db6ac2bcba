// A group's palette read from and written to the ROM, and ROM colours against screen colours.
#include "rom/quillox_palette.h"

#include <cmath>

#include "rom/misc_funcs.h"
#include "rom/rom_file.h"

constexpr int kStoredSlots = 96;
constexpr int kWrittenSlots = 15;

void InitPalette(palette& p, int32_t offset) {
    p.offset = offset;
    p.colors[0] = c256to32(pcolor);
    // Bytes beyond the end of the file read as 0: a slot cut in half keeps
    // its first byte, later slots are 0. rom_pos moves past all 96 slots.
    unsigned char words[2 * kStoredSlots] = {};
    // When the seek fails, slots 1..96 keep their old values; only offset and slot 0 have been
    // set.
    if (!RomSeek(p.offset)) return;
    RomFetch(words, sizeof words);
    for (int k = 1; k <= kStoredSlots; k++) {
        p.colors[k] = static_cast<int16_t>(GetBE16(words + 2 * (k - 1)));
    }
    RomSeek(p.offset + static_cast<int32_t>(sizeof words));
}

IoResult WritePalette(palette& p) {
    unsigned char words[2 * kWrittenSlots];
    for (int k = 1; k <= kWrittenSlots; k++) PutBE16(words + 2 * (k - 1), p.colors[k]);
    return RomWriteAt(p.offset, words, sizeof words);
}

uint32_t c32to256(int16_t romColor) {
    uint32_t c = static_cast<uint16_t>(romColor);
    uint32_t red = (c & 31) * 8;
    uint32_t green = ((c >> 5) & 31) * 8;
    uint32_t blue = ((c >> 10) & 31) * 8;
    return red + green * 256 + blue * 65536;
}

static int Level(uint32_t component) {
    // Rounding up lets a ROM component survive the trip through c32to256: 31 becomes 248, and 248
    // * 31 / 255 = 30.15 returns as 31.
    return static_cast<int>(std::ceil(component * 31.0 / 255.0));
}

int16_t c256to32(uint32_t screenColor) {
    int red = Level(screenColor & 0xFF);
    int green = Level((screenColor >> 8) & 0xFF);
    int blue = Level((screenColor >> 16) & 0xFF);
    return static_cast<int16_t>(red + green * 32 + blue * 1024);
}

int32_t GetColorPalette(const palette& p, uint32_t screenColor) {
    int16_t wanted = c256to32(screenColor);
    for (int k = 0; k < 16; k++) {
        if (p.colors[k] == wanted) return k;
    }
    return 0;
}

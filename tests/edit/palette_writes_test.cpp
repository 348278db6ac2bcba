// What a palette write means for the other palettes of the session: every
// palette whose stored slots lie in the bytes written takes them, and an
// undo may rewrite a palette only once the session has written it.
#include "edit/palette_writes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Eight groups as in the group table: 0 and 3..7 apart, 1 and 2 at 0x55F0
// with group 0, and group 3 at 0x5614, which slot 19 of 0x55F0 reaches.
struct Palettes {
    palette p[80] = {};
    Palettes() {
        const int32_t offsets[8] = {0x55F0, 0x55F0, 0x55F0, 0x5614, 0x5632, 0x5650, 0x5672, 0x5694};
        for (int g = 0; g < 80; g++) {
            p[g].offset = g < 8 ? offsets[g] : 0x7000 + 0x100 * g;
            for (int slot = 0; slot < 97; slot++) p[g].colors[slot] = int16_t(g * 100 + slot);
        }
    }
};

TEST(PaletteWrites, AWrittenPaletteIsWhatEveryPaletteOfItsBytesHolds) {
    Palettes pals;
    for (int slot = 1; slot <= 15; slot++) pals.p[1].colors[slot] = int16_t(0x4000 + slot);
    pals.p[1].colors[0] = 0x1111;
    const Palettes before = pals;
    PaletteWrites writes;
    NotePaletteWritten(writes, pals.p, 1, true);
    for (int g : {0, 2}) {
        SCOPED_TRACE(g);
        for (int slot = 1; slot <= 15; slot++) EXPECT_EQ(pals.p[g].colors[slot], 0x4000 + slot);
        EXPECT_EQ(pals.p[g].colors[0], before.p[g].colors[0]) << "slot 0 is never stored";
        EXPECT_EQ(pals.p[g].colors[16], before.p[g].colors[16]);
    }
    for (int g = 3; g < 80; g++) {
        EXPECT_EQ(std::memcmp(&pals.p[g], &before.p[g], sizeof(palette)), 0) << g;
    }

    // Group 3's slots 1..15 are slots 19..33 of the palette at 0x55F0.
    for (int slot = 1; slot <= 15; slot++) pals.p[3].colors[slot] = int16_t(0x2000 + slot);
    NotePaletteWritten(writes, pals.p, 3, true);
    for (int g : {0, 1, 2}) {
        SCOPED_TRACE(g);
        EXPECT_EQ(pals.p[g].colors[18], before.p[g].colors[18]);
        for (int slot = 19; slot <= 33; slot++)
            EXPECT_EQ(pals.p[g].colors[slot], 0x2000 + slot - 18);
        EXPECT_EQ(pals.p[g].colors[34], before.p[g].colors[34]);
    }
}

TEST(PaletteWrites, BytesReachPalettesOfAnOddOffsetWordByWord) {
    Palettes pals;
    pals.p[8].offset = 0x7000;
    pals.p[9].offset = 0x7001;  // one byte into group 8's
    pals.p[8].colors[1] = 0x1234;
    pals.p[8].colors[2] = 0x5678;
    pals.p[9].colors[1] = 0x0000;
    pals.p[8].colors[15] = 0x0ABC;
    pals.p[9].colors[15] = 0x7F7F;
    PaletteWrites writes;
    NotePaletteWritten(writes, pals.p, 8, true);
    EXPECT_EQ(uint16_t(pals.p[9].colors[1]), 0x3456);
    // Its slot 15 is the last written byte and one byte behind.
    EXPECT_EQ(uint16_t(pals.p[9].colors[15]), 0xBC7F);
}

TEST(PaletteWrites, OnlyAPaletteTheSessionWroteCanDifferFromTheRom) {
    Palettes pals;
    PaletteWrites writes;
    pals.p[0].colors[3] = 0x0333;
    EXPECT_FALSE(DiffersFromWritten(writes, pals.p[0])) << "never written: the user said No";
    NotePaletteWritten(writes, pals.p, 0, true);
    EXPECT_FALSE(DiffersFromWritten(writes, pals.p[0]));
    EXPECT_FALSE(DiffersFromWritten(writes, pals.p[2])) << "it took the written colours";
    pals.p[2].colors[0] = 0x0001;
    pals.p[2].colors[16] = 0x0001;
    EXPECT_FALSE(DiffersFromWritten(writes, pals.p[2])) << "slots the write does not store";
    pals.p[2].colors[15] = 0x0001;
    EXPECT_TRUE(DiffersFromWritten(writes, pals.p[2]));
    EXPECT_FALSE(DiffersFromWritten(writes, pals.p[4]));

    // After a write that failed the ROM may hold anything there.
    const Palettes before = pals;
    NotePaletteWritten(writes, pals.p, 4, false);
    EXPECT_TRUE(DiffersFromWritten(writes, pals.p[4]));
    EXPECT_EQ(std::memcmp(&pals, &before, sizeof pals), 0) << "nothing taken from a failed write";
    NotePaletteWritten(writes, pals.p, 4, true);
    EXPECT_FALSE(DiffersFromWritten(writes, pals.p[4]));
}

}  // namespace

// Tests of the colour conversions and lookup, and of reading and writing palettes.
#include "open_image.h"
#include "rom/quillox_palette.h"
#include "rom/rom_open.h"

namespace {

// screen converts to rom, and rom converts to back, which can differ from screen because the ROM
// keeps only five bits for each component.
struct ColourCase {
    uint32_t screen;
    uint16_t rom;
    uint32_t back;
};

// 0xC8 is level 25, and 25 in each of the three fields makes 0x6739; back again, 25 * 8 = 0xC8.
// 0x64 rounds up to level 13 and returns as 0x68, while 0xFF is level 31 and returns as 0xF8.
const ColourCase kColourCases[] = {
    {0xC8C8C8, 0x6739, 0xC8C8C8}, {0x646464, 0x35AD, 0x686868}, {0xFFFFFF, 0x7FFF, 0xF8F8F8},
    {0x000000, 0x0000, 0x000000}, {0x010101, 0x0421, 0x080808}, {0x090909, 0x0842, 0x101010},
    {0x0000FF, 0x001F, 0x0000F8}, {0x00FF00, 0x03E0, 0x00F800}, {0xFF0000, 0x7C00, 0xF80000},
};

}  // namespace

TEST(ColourConversion, WorkedValues) {
    for (const ColourCase& c : kColourCases) {
        SCOPED_TRACE(testing::Message() << std::hex << "screen 0x" << c.screen);
        EXPECT_EQ(static_cast<uint16_t>(c256to32(c.screen)), c.rom);
        EXPECT_EQ(c32to256(static_cast<int16_t>(c.rom)), c.back);
    }
}

TEST(ColourConversion, EachComponentRoundsUpToItsLevel) {
    // The steps are not exactly 8 wide. The starts fit v * 31 / 255 rounded up: level 6 begins
    // above 5 * 255 / 31, about 41.1, so at 42.
    const int firstOfLevel[] = {1, 9, 17, 25, 33, 42, 50, 58};
    for (int level = 1; level <= 8; level++) {
        uint32_t v = firstOfLevel[level - 1];
        EXPECT_EQ(c256to32(v), level) << "red " << v;
        EXPECT_EQ(c256to32(v - 1), level - 1) << "red " << v - 1;
        EXPECT_EQ(c256to32(v << 8), level << 5) << "green " << v;
        EXPECT_EQ(c256to32(v << 16), level << 10) << "blue " << v;
    }
    for (uint32_t v = 247; v <= 255; v++) EXPECT_EQ(c256to32(v), 31) << v;
    EXPECT_EQ(c256to32(246), 30);
    EXPECT_EQ(c256to32(0xFF000000), 0) << "the spare byte is ignored";
}

TEST(ColourConversion, RomColourSurvivesTheRoundTripAndBit15IsIgnored) {
    // The counter is 32 bits wide because an int16_t could not reach 0x8000 to end the loop.
    for (int32_t c = 0; c < 0x8000; c++) {
        ASSERT_EQ(c256to32(c32to256(static_cast<int16_t>(c))), c) << c;
        ASSERT_EQ(c32to256(static_cast<int16_t>(c | 0x8000)), c32to256(static_cast<int16_t>(c)));
    }
    EXPECT_EQ(c32to256(static_cast<int16_t>(0x8000)), 0u);
}

TEST(ColourLookup, LowestMatchingSlotOfTheFirstSixteenOrZero) {
    palette p{};
    p.colors[0] = 0x6739;
    p.colors[3] = 0x001F;
    // Slots 3 and 5 hold the same colour, so the lookup must return the lower one.
    p.colors[5] = 0x001F;
    // A converted screen colour has bit 15 clear, and the slot is compared as stored, so this
    // green cannot be found.
    p.colors[6] = static_cast<int16_t>(0x8000 | 0x03E0);
    p.colors[16] = 0x7C00;
    // A result of 0 means either a match in slot 0 or no match at all; the caller cannot tell them
    // apart.
    EXPECT_EQ(GetColorPalette(p, 0xC9C9C9), 0) << "0xC9 falls into the level of 0xC8";
    EXPECT_EQ(GetColorPalette(p, 0x0000FF), 3);
    EXPECT_EQ(GetColorPalette(p, 0x00FF00), 0) << "a slot with bit 15 set never matches";
    EXPECT_EQ(GetColorPalette(p, 0xFF0000), 0) << "slot 16 is not searched";
    EXPECT_EQ(GetColorPalette(p, 0x123456), 0);
    p.colors[15] = c256to32(0x123456);
    EXPECT_EQ(GetColorPalette(p, 0x123456), 15);
}

using PaletteTest = RomTest;

TEST_F(PaletteTest, ReadsNinetySixWordsAfterTheTransparentSlot) {
    RomImage image = MakeRomImage(0x400, 0x11);
    SetBytes(image, 0x200, {0x7F, 0xFF, 0x00, 0x1F});
    // Slot k comes from offset + 2 * (k - 1): the word at 0x2BE fills slot 96, and the one at
    // 0x2C0 lies past the palette.
    SetBE16(image, 0x200 + 2 * 95, 0x8001);
    SetBE16(image, 0x200 + 2 * 96, 0x2222);
    Open(image);
    palette p{};
    InitPalette(p, 0x200);
    EXPECT_EQ(p.offset, 0x200);
    // Slot 0 does not come from the file, whose first word goes to slot 1; it gets the fixed value
    // 0x6739.
    EXPECT_EQ(p.colors[0], 0x6739);
    EXPECT_EQ(p.colors[1], 0x7FFF);
    EXPECT_EQ(p.colors[2], 0x001F);
    EXPECT_EQ(p.colors[3], 0x1111);
    EXPECT_EQ(p.colors[96], static_cast<int16_t>(0x8001));
}

TEST_F(PaletteTest, SlotsBeyondTheEndOfTheFileReadAsZero) {
    // Four bytes remain from 0x200 on, enough for slots 1 and 2 only.
    RomImage image = MakeRomImage(0x204, 0x11);
    Open(image);
    palette p{};
    InitPalette(p, 0x200);
    EXPECT_EQ(p.colors[2], 0x1111);
    EXPECT_EQ(p.colors[3], 0);
    EXPECT_EQ(p.colors[96], 0);

    // A slot cut in half by the end of the file keeps its first byte.
    Open(MakeRomImage(0x203, 0x11));
    InitPalette(p, 0x200);
    EXPECT_EQ(p.colors[1], 0x1111);
    EXPECT_EQ(p.colors[2], 0x1100);
    EXPECT_EQ(p.colors[3], 0);
}

TEST_F(PaletteTest, WritesSlotsOneToFifteenOnly) {
    RomImage image = MakeRomImage(0x400, 0x11);
    Open(image);
    palette p{};
    p.offset = 0x200;
    // Each slot gets its own value, including slot 0 and those above 15, so writing one of them by
    // mistake would change the file.
    for (int k = 0; k < 97; k++) p.colors[k] = static_cast<int16_t>(0x0100 * k + 0x7F);

    ASSERT_TRUE(WritePalette(p));
    for (int k = 1; k <= 15; k++) SetBE16(image, 0x200 + 2 * (k - 1), 0x0100 * k + 0x7F);
    EXPECT_EQ(FileBytes(), image.bytes);
    // Fifteen words of two bytes leave the position 30 bytes after the palette's start.
    EXPECT_EQ(rom_pos, 0x200 + 30);
}

TEST_F(PaletteTest, SharedOffsetReachesOtherGroupsOnlyAfterReopening) {
    RomImage image = MakeRomImage(0x6000);
    SetBE16(image, 0x55F0, 0x0011);
    Open(image);
    ASSERT_EQ(palettes[18].colors[1], 0x0011);
    palettes[17].colors[1] = 0x0022;
    ASSERT_TRUE(WritePalette(palettes[17]));
    EXPECT_EQ(Slice(FileBytes(), 0x55F0, 2), (std::vector<uint8_t>{0x00, 0x22}));
    // Groups 17 and 18 share the offset but hold separate copies in memory, so the write does not
    // reach the second copy until the ROM is read again.
    EXPECT_EQ(palettes[18].colors[1], 0x0011);
    ASSERT_TRUE(OpenRom(file.path.c_str()));
    EXPECT_EQ(palettes[18].colors[1], 0x0022);
    EXPECT_EQ(palettes[0].colors[1], 0x0022);
}

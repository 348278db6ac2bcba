// Tests of byte order, the hexadecimal wording and the ROM's length.
#include <cstring>

#include "open_image.h"
#include "rom/misc_funcs.h"

// The examples take file bytes the way a little-endian host reads them.
static int32_t HostWord16(uint8_t b0, uint8_t b1) {
    // On a little-endian host {0x12, 0x34} becomes 0x3412. Returning through uint16_t keeps the
    // value non-negative: {0xFF, 0x80} gives 0x80FF, not a negative number.
    const uint8_t bytes[2] = {b0, b1};
    uint16_t v;
    std::memcpy(&v, bytes, 2);
    return v;
}

TEST(HexText, PadsToTheDigitsAndPrintsNegativeValuesAsTheir32BitWord) {
    EXPECT_EQ(HexText(0x2A), "0x2A");
    EXPECT_EQ(HexText(0x55F0, 6, ""), "0055F0");
    // The digit count is a minimum, so a seventh digit is kept and not cut off.
    EXPECT_EQ(HexText(0x1234567, 6, ""), "1234567");
    EXPECT_EQ(HexText(-1, 6, ""), "FFFFFFFF");
    // The parameter must be wider than 32 bits: this value keeps all eleven digits, while -1 above
    // is cut to eight.
    EXPECT_EQ(HexText(0x123456789AB, 4), "0x123456789AB");
    EXPECT_EQ(HexText(0, 8), "0x00000000");
}

TEST(ByteOrder, SixteenBitFileWordsReadBigEndian) {
    EXPECT_EQ(jntohs(HostWord16(0x12, 0x34)), 0x1234);
    // The result is not sign-extended: 0xFF80 comes back as 65408, so a signed field needs the
    // cast to become -128.
    EXPECT_EQ(static_cast<int16_t>(jntohs(HostWord16(0xFF, 0x80))), -128);
    EXPECT_EQ(jntohs(HostWord16(0xFF, 0x80)), 0xFF80);
    EXPECT_EQ(jntohs(0x7FFF1234), 0x3412) << "bits above the low word are ignored";
    EXPECT_EQ(jntohs(static_cast<int16_t>(0x80FF)), 0xFF80) << "a negative word widened";
}

TEST(ByteOrder, SixteenBitHostValueWrittenBigEndian) {
    int16_t stored = jhtons(0x1234);
    uint8_t bytes[2];
    std::memcpy(bytes, &stored, 2);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    // -128 is the word 0xFF80, which swaps to 0x80FF; the result is signed, hence the cast on the
    // expected value.
    EXPECT_EQ(jhtons(-128), static_cast<int16_t>(0x80FF));
}

TEST(ByteOrder, ThirtyTwoBitWordsReverseAllFourBytes) {
    const uint8_t file[4] = {0x02, 0x08, 0x04, 0xBC};
    int32_t host;
    std::memcpy(&host, file, 4);
    // The host sees 0xBC040802, a negative number, so the reversal must not let the sign bit
    // spread into the upper bytes.
    EXPECT_EQ(jntohl(host), 0x020804BC);

    int32_t stored = jhtonl(0x020804BC);
    uint8_t bytes[4];
    std::memcpy(bytes, &stored, 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), std::vector<uint8_t>(file, file + 4));
    EXPECT_EQ(jntohl(static_cast<int32_t>(0xFFFFFF80)), static_cast<int32_t>(0x80FFFFFF));
}

// The shift helpers against bytes written out by hand: the ROM's and IPS
// big-endian numbers, the little-endian ones of BMP headers and BPS.
TEST(ByteOrder, ShiftHelpersReadAndWriteBytesInFileOrder) {
    const uint8_t bytes[4] = {0x81, 0x02, 0xF3, 0x04};
    // 0x81 has its top bit set: the 16- and 24-bit readers must stay positive, while GetBE32
    // yields a negative int32_t.
    EXPECT_EQ(GetBE16(bytes), 0x8102);
    EXPECT_EQ(GetBE24(bytes), 0x8102F3);
    EXPECT_EQ(GetBE32(bytes), static_cast<int32_t>(0x8102F304));
    EXPECT_EQ(GetLE16(bytes), 0x0281u);
    EXPECT_EQ(GetLE32(bytes), 0x04F30281u);

    struct Case {
        const char* name;
        void (*put)(uint8_t*);
        std::vector<uint8_t> want;
    };
    const Case cases[] = {
        {"PutBE16", [](uint8_t* b) { PutBE16(b, 0x8102); }, {0x81, 0x02, 0xEE, 0xEE}},
        {"PutBE24", [](uint8_t* b) { PutBE24(b, 0x7F8102F3); }, {0x81, 0x02, 0xF3, 0xEE}},
        {"PutBE32",
         [](uint8_t* b) { PutBE32(b, static_cast<int32_t>(0x8102F304)); },
         {0x81, 0x02, 0xF3, 0x04}},
        {"PutLE16", [](uint8_t* b) { PutLE16(b, 0x7F0281); }, {0x81, 0x02, 0xEE, 0xEE}},
        {"PutLE32", [](uint8_t* b) { PutLE32(b, 0x04F30281); }, {0x81, 0x02, 0xF3, 0x04}},
    };
    for (const Case& c : cases) {
        // 0xEE occurs in none of the values, so a byte written past a helper's width shows up.
        uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        c.put(out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 4), c.want)
            << c.name << " writes only its own bytes, the high ones dropped";
    }
}

using LengthTest = RomTest;

TEST_F(LengthTest, LofGivesTheLengthAndLeavesTheStreamAtRomPos) {
    Open(MakeRomImage(512));
    rom_pos = 100;
    // Position 7 differs from rom_pos, so ending at 100 proves that lof() seeks to rom_pos and
    // does not just restore the earlier position.
    std::fseek(ROM, 7, SEEK_SET);
    EXPECT_EQ(lof(), 512);
    EXPECT_EQ(std::ftell(ROM), 100);
    EXPECT_EQ(rom_pos, 100);
}

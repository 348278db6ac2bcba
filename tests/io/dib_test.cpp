// Tests of clipboard pictures: reading every kind of DIB, refusing damaged ones, and writing.
#include "io/dib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/art-buf.h"
#include "support/pix_fixtures.h"

namespace {

// Puts clipboard pictures together byte by byte, decodes them with DecodeDib and compares the
// pixels, which come out top row first with red in the low byte. A DibSpec describes the header
// fields and the stored rows, and BuildDib turns it into bytes. Damaged pictures are made by
// patching or cutting two good ones. The encoding tests go the other way, drawing art pixels in a
// frame and checking what BufToDib writes for it.
void Le16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Le32(Bytes& b, uint32_t v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}

// The defaults describe a 3 x 2 picture of 24 bits stored bottom row first, so a case sets just
// what differs. Nothing checks that rows fits the width, height and bits.
struct DibSpec {
    uint32_t headerSize = 40;
    int32_t width = 3;
    int32_t height = 2;  // negative: top row first
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    uint32_t masks[3] = {};  // written inside a later header, after a 40-byte one
    bool withMasks = false;
    Bytes table;  // blue, green, red, 0 per entry
    Bytes rows;   // as stored, padded
};

Bytes BuildDib(const DibSpec& s) {
    Bytes b;
    Le32(b, s.headerSize);
    Le32(b, static_cast<uint32_t>(s.width));
    Le32(b, static_cast<uint32_t>(s.height));
    Le16(b, 1);
    Le16(b, s.bits);
    Le32(b, s.compression);
    Le32(b, static_cast<uint32_t>(s.rows.size()));
    Le32(b, 2835);
    Le32(b, 2835);
    Le32(b, s.colorsUsed);
    Le32(b, 0);
    // Masks always start at offset 40. After a 40-byte header they follow it, and in a 124-byte
    // header they are inside it.
    if (s.withMasks) {
        for (uint32_t m : s.masks) Le32(b, m);
    }
    // Fills a longer header with zeros, from 52 to 124 bytes when masks are present. With a
    // 40-byte header and masks the 52 bytes are kept, not cut back to 40.
    b.resize(std::max<size_t>(b.size(), s.headerSize), 0);
    b.insert(b.end(), s.table.begin(), s.table.end());
    b.insert(b.end(), s.rows.begin(), s.rows.end());
    return b;
}

// 3 x 2, top row red, green, blue; bottom row white, black, 0x123456.
const std::vector<uint32_t> kPicture = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x000000, 0x123456};

Bytes Rows24(bool topDown) {
    // Each pixel is blue, green, red. Nine colour bytes are filled to twelve with 0xAB rather than
    // 0, so a reader that took pad bytes for colours would be caught.
    Bytes top = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0xAB, 0xAB, 0xAB};
    Bytes bottom = {255, 255, 255, 0, 0, 0, 0x12, 0x34, 0x56, 0xAB, 0xAB, 0xAB};
    Bytes rows = topDown ? top : bottom;
    const Bytes& second = topDown ? bottom : top;
    rows.insert(rows.end(), second.begin(), second.end());
    return rows;
}

Bytes Words32(const std::vector<uint32_t>& words) {
    Bytes b;
    for (uint32_t w : words) Le32(b, w);
    return b;
}

struct DecodeCase {
    const char* name;
    DibSpec layout;
    std::vector<uint32_t> expected;
};

DibSpec Spec24(bool topDown) {
    DibSpec s;
    s.height = topDown ? -2 : 2;
    s.rows = Rows24(topDown);
    return s;
}

DibSpec Spec32Rgb() {
    // Without masks, red is in bits 16 to 23 of the word, the reverse of the decoded order:
    // 0x00563412 must come out as 0x123456.
    DibSpec s;
    s.bits = 32;
    s.height = -2;
    // The top byte (alpha, often 0 on the clipboard) is not read.
    s.rows = Words32({0x00FF0000, 0x0000FF00, 0x000000FF, 0xFFFFFFFF, 0x00000000, 0x00563412});
    return s;
}

// Masks for red in the low byte, as some programs store 32-bit pixels.
DibSpec Spec32Masks(uint32_t headerSize) {
    // These masks match the decoded order, so each word equals its expected pixel. The height
    // stays positive, so the words start with the bottom row.
    DibSpec s;
    s.headerSize = headerSize;
    s.bits = 32;
    s.compression = 3;
    s.withMasks = true;
    s.masks[0] = 0x000000FF;
    s.masks[1] = 0x0000FF00;
    s.masks[2] = 0x00FF0000;
    s.rows = Words32({0xFFFFFF, 0x000000, 0x123456, 0x0000FF, 0x00FF00, 0xFF0000});
    return s;
}

DibSpec Spec16(bool five65) {
    DibSpec s;
    s.bits = 16;
    s.height = -1;
    s.width = 3;
    // Green has six bits in the first layout and five in the second, so the same full green is
    // 0x07E0 or 0x03E0. A full field must widen to 255 in both, not to 248. Three 2-byte pixels
    // leave two pad bytes.
    if (five65) {
        s.compression = 3;
        s.withMasks = true;
        s.masks[0] = 0xF800;
        s.masks[1] = 0x07E0;
        s.masks[2] = 0x001F;
        s.rows = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0};
    } else {
        s.rows = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0};
    }
    return s;
}

// Four table entries of which the picture uses three, in an order unlike
// the pixels'.
DibSpec SpecTable(uint16_t bits, Bytes rows) {
    DibSpec s;
    s.bits = bits;
    s.colorsUsed = 4;
    // Entry 0 is 0x123456, 1 blue, 2 green and 3 red, so a top row of 3, 2, 1 reads red, green,
    // blue. With 4 bits the high half of a byte comes first: 0x32, 0x10 is the same row, its last
    // half unused.
    s.table = {0x12, 0x34, 0x56, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0};
    s.rows = std::move(rows);
    return s;
}

const std::vector<uint32_t> kTablePicture = {0x0000FF, 0x00FF00, 0xFF0000,
                                             0x123456, 0xFF0000, 0x0000FF};

const DecodeCase kDecodeCases[] = {
    {"bottom_up_24", Spec24(false), kPicture},
    {"top_down_24", Spec24(true), kPicture},
    {"rgb_32_alpha_ignored", Spec32Rgb(), kPicture},
    {"masks_after_info_header", Spec32Masks(40), kPicture},
    {"masks_in_v5_header", Spec32Masks(124), kPicture},
    {"rgb_555", Spec16(false), {0x0000FF, 0x00FF00, 0xFF0000}},
    {"masks_565", Spec16(true), {0x0000FF, 0x00FF00, 0xFF0000}},
    // Rows bottom-up: the bottom row (entries 0, 1, 3) comes first.
    {"table_8", SpecTable(8, {0, 1, 3, 0, 3, 2, 1, 0}), kTablePicture},
    {"table_4", SpecTable(4, {0x01, 0x30, 0, 0, 0x32, 0x10, 0, 0}), kTablePicture},
};

class DibDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(DibDecode, ReadsThePixelsTopRowFirst) {
    const DecodeCase& c = GetParam();
    Bytes dib = BuildDib(c.layout);
    RgbPicture pic;
    IoResult r = DecodeDib(dib.data(), dib.size(), pic);
    ASSERT_TRUE(r.ok) << r.reason;
    // A negative height only marks the row order; the decoded height is its size without the sign.
    int64_t rows = c.layout.height < 0 ? -c.layout.height : c.layout.height;
    EXPECT_EQ(pic.width, c.layout.width);
    EXPECT_EQ(pic.height, rows);
    EXPECT_EQ(pic.pixels, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, DibDecode, testing::ValuesIn(kDecodeCases),
                         [](const testing::TestParamInfo<DecodeCase>& info) {
                             // Becomes part of the test's name, so it must be unique and use only
                             // letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(DibDecodeOne, OneBitRowsStartAtTheHighestBit) {
    DibSpec s;
    // The ninth pixel needs a second byte, and the row is filled to four. colorsUsed stays 0,
    // which for 1 bit means the full table of two colours.
    s.width = 9;
    s.height = 1;
    s.bits = 1;
    s.table = {0, 0, 0, 0, 255, 255, 255, 0};
    s.rows = {0xA0, 0x80, 0, 0};  // 1 0 1 0 0 0 0 0 | 1
    Bytes dib = BuildDib(s);
    RgbPicture pic;
    ASSERT_TRUE(DecodeDib(dib.data(), dib.size(), pic).ok);
    const uint32_t w = 0xFFFFFF;
    EXPECT_EQ(pic.pixels, (std::vector<uint32_t>{w, 0, w, 0, 0, 0, 0, 0, w}));
}

struct DamagedCase {
    const char* name;
    Bytes bytes;
    // A piece of the message, searched for anywhere in it.
    const char* reason;
};

Bytes Cut(Bytes b, size_t n) {
    b.resize(b.size() - n);
    return b;
}

// Works on its own copy, so the shared good pictures stay intact. The value goes in low byte
// first, as the header stores it.
Bytes With32(Bytes b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return b;
}

Bytes With16(Bytes b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
    return b;
}

// Globals of one file are initialised from top to bottom, so both good pictures must stay above
// the table that patches them.
const Bytes kGood24 = BuildDib(Spec24(false));
const Bytes kGood8 = BuildDib(SpecTable(8, {0, 1, 3, 0, 3, 2, 1, 0}));

// rows_cut takes just a pad byte, and that is refused too. table_cut ends 10 bytes into a 16-byte
// table. In pixel_past_table the rows are read from offset 48, where the third table entry stood,
// so its 255 is taken for a pixel.
const DamagedCase kDamagedCases[] = {
    {"empty", {}, "header is cut off"},
    {"short_header", Slice(kGood24, 0, 39), "header is cut off"},
    {"header_size_12", With32(kGood24, 0, 12), "unknown size"},
    {"header_past_end", With32(kGood24, 0, 4000), "unknown size"},
    {"zero_width", With32(kGood24, 4, 0), "0 x 2 pixels"},
    {"negative_width", With32(kGood24, 4, 0xFFFFFFFF), "-1 x 2 pixels"},
    {"zero_height", With32(kGood24, 8, 0), "3 x 0 pixels"},
    {"huge", With32(With32(kGood24, 4, 5000), 8, 5000), "at most"},
    {"bits_2", With16(kGood24, 14, 2), "2 bits per pixel"},
    {"two_planes", With16(kGood24, 12, 2), "2 planes instead of 1"},
    {"rle8", With32(kGood8, 16, 1), "compressed"},
    {"masks_on_24_bits", With32(kGood24, 16, 3), "compressed"},
    {"rows_cut", Cut(kGood24, 1), "rows are cut off"},
    {"table_too_large", With32(kGood8, 32, 257), "larger than its pixels"},
    {"table_cut", Slice(kGood8, 0, 50), "colour table is cut off"},
    {"pixel_past_table", With32(kGood8, 32, 2), "of a table with 2 colours"},
};

class DibDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(DibDamaged, IsRefusedWithItsReason) {
    const DamagedCase& c = GetParam();
    RgbPicture pic;
    IoResult r = DecodeDib(c.bytes.data(), c.bytes.size(), pic);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    // A refusal must leave no half-decoded pixels behind.
    EXPECT_TRUE(pic.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DibDamaged, testing::ValuesIn(kDamagedCases),
                         [](const testing::TestParamInfo<DamagedCase>& info) {
                             return std::string(info.param.name);
                         });

class DibEncode : public testing::Test {
protected:
    void SetUp() override {
        // The frame is drawn and encoded at this magnification; one art pixel becomes one pixel of
        // the picture.
        artMag = 3;
        buf.Init(245, 206, 3);
    }
    void TearDown() override { buf.Delete(); }
    FrameBuffer buf;
};

TEST_F(DibEncode, WritesTheFramesOpaqueExtentAtOneToOneBottomUp) {
    // Art pixels (1, 0) red and (4, 1) 0x123456: a 5 x 2 picture from the
    // top-left art pixel, the rest the transparent colour.
    DrawArtPixel(buf, 1, 0, 0x0000FF);
    DrawArtPixel(buf, 4, 1, 0x123456);
    Bytes dib = BufToDib(buf, artMag);
    // Five pixels are 15 bytes, filled to 16, in two rows after the 40-byte header. The 32 in the
    // size field below is those rows.
    ASSERT_EQ(dib.size(), 40u + 2 * 16);
    EXPECT_EQ(Slice(dib, 0, 16), (Bytes{40, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0}));
    EXPECT_EQ(Slice(dib, 16, 8), (Bytes{0, 0, 0, 0, 32, 0, 0, 0}));
    // The first stored row is the bottom one.
    Bytes bottom = {200, 200, 200, 200, 200,  200,  200,  200,
                    200, 200, 200, 200, 0x12, 0x34, 0x56, 0};
    Bytes top = {200, 200, 200, 0, 0, 255, 200, 200, 200, 200, 200, 200, 200, 200, 200, 0};
    EXPECT_EQ(Slice(dib, 40, 16), bottom);
    EXPECT_EQ(Slice(dib, 56, 16), top);
}

TEST_F(DibEncode, DecodesBackToTheSamePixels) {
    // Puts one pixel in each column, spread over the rows, each with its own colour; even 61 *
    // 0x010203 carries nothing from one byte into the next.
    for (int x = 0; x < 61; x++) DrawArtPixel(buf, x, (x * 7) % 85, 0x010203u * (x + 1));
    // The farthest pixel sets the size, 71 x 101, and is therefore the last one decoded, at index
    // 100 * 71 + 70.
    DrawArtPixel(buf, 70, 100, 0x00FF00);  // beyond the preview
    Bytes dib = BufToDib(buf, artMag);
    RgbPicture pic;
    ASSERT_TRUE(DecodeDib(dib.data(), dib.size(), pic).ok);
    ASSERT_EQ(pic.width, 71);
    ASSERT_EQ(pic.height, 101);
    RgbPicture frame = BufToRgb(buf, artMag);
    EXPECT_EQ(pic.pixels, frame.pixels);
    EXPECT_EQ(pic.pixels[100 * 71 + 70], 0x00FF00u);
}

TEST_F(DibEncode, EmptyFrameIsOneTransparentPixel) {
    Bytes dib = BufToDib(buf, artMag);
    // 40 header bytes, one pixel and one fill byte.
    ASSERT_EQ(dib.size(), 44u);
    EXPECT_EQ(Slice(dib, 40, 4), (Bytes{200, 200, 200, 0}));
}

}  // namespace

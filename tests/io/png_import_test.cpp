// Tests of the PNG import: indexed and reduced pictures, transparency, portions and refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/art-buf.h"
#include "io/import.h"
#include "io/png.h"
#include "support/pix_fixtures.h"
#include "support/png_builder.h"

namespace {

// The group's palette: slot k is far from every colour the fixtures' PNG
// palettes hold at entry k, so a reduction would pick other slots.
const std::vector<int16_t> kSlots = {0x001F, 0x03E0, 0x7C00, 0x7FFF, 0x0210, 0x4010, 0x0C63, 0x1084,
                                     0x14A5, 0x18C6, 0x2108, 0x294A, 0x318C, 0x39CE, 0x4210};

using Rgb = std::array<uint8_t, 3>;

// A screen colour keeps red in its low byte, then green, then blue, so 0x181008 gives {8, 16, 24}.
Rgb RgbOf(uint32_t screen) {
    return {static_cast<uint8_t>(screen), static_cast<uint8_t>(screen >> 8),
            static_cast<uint8_t>(screen >> 16)};
}

// Inverse of RgbOf; {70, 80, 90} gives 0x5A5046. The top byte stays zero, which lets the tests
// compare the result directly with pixels read from the buffer.
uint32_t ScreenOf(const Rgb& c) {
    return c[0] | (c[1] << 8) | (static_cast<uint32_t>(c[2]) << 16);
}

// PNG palette entry k holds the colour of group slot 15 - k (entry 0 black).
std::vector<Rgb> ReversedEntries(const palette& group, int count) {
    std::vector<Rgb> entries;
    for (int k = 0; k < count; k++) {
        // The remainder keeps entry 15 off slot 0: entry 1 takes the colour of slot 14, entry 14
        // that of slot 1, and entry 15 that of slot 15.
        entries.push_back(k == 0 ? Rgb{0, 0, 0} : RgbOf(c32to256(group.colors[15 - k % 15])));
    }
    return entries;
}

// An asymmetric picture of entry numbers below count.
std::vector<uint16_t> IndexPattern(uint32_t w, uint32_t h, int count) {
    // Samples are stored row by row, so tests find pixel (x, y) at y * w + x. Pixel (1, 0) gives 1
    // and (0, 1) gives 2 before the remainder, so a picture with its axes swapped would not match.
    std::vector<uint16_t> s;
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++)
            s.push_back(static_cast<uint16_t>((x + 2 * y + x * y) % count));
    return s;
}

// Each test starts with a cleared 64 x 48 buffer at magnification 1 and the kSlots palette. Import
// runs the PNG path into buf and pal; ImportAsBmp gives a reference result that ExpectSameAs can
// hold against them.
class PngImport : public testing::Test {
protected:
    void SetUp() override {
        artMag = 1;
        buf.Init(64, 48);
        dir = ScratchDir();
        path = dir + "in.png";
    }
    void TearDown() override {
        buf.Delete();
        // artMag is shared beyond this fixture, so it goes back to 3 whatever a test set it to.
        artMag = 3;
    }
    // The portion is given as top, left, bottom, right, with bottom and right exclusive; the
    // defaults ask for the whole picture. Each call overwrites the same file, while buf and pal
    // carry over from one call to the next within a test.
    IoResult Import(const Bytes& png, int32_t flags = 0, int32_t top = 0, int32_t left = 0,
                    int32_t bottom = kBitmapWholePicture, int32_t right = 0) {
        WriteBytes(path, png);
        return PngToBuf(path.c_str(), buf, pal, flags, top, left, bottom, right, artMag);
    }
    // The same picture through the BMP import, into a buffer and palette of its own.
    void ImportAsBmp(const std::vector<std::vector<uint32_t>>& rows, int32_t flags,
                     FrameBuffer& out, palette& outPal) {
        // The caller owns out and has to Delete it. A failed ASSERT here leaves only this helper,
        // so the calling test still runs on.
        BmpPicture picture;
        picture.rows = rows;
        std::string bmp = dir + "same.bmp";
        WriteBytes(bmp, BuildBmp(picture));
        // The same size as buf, because ExpectSameAs compares both pixel blocks with one length.
        // The palette also starts from kSlots, so slots that neither import changes agree too.
        out.Init(buf.width, buf.height);
        outPal = MakePalette(kSlots);
        IoResult r = BitmapToBuf(bmp.c_str(), out, outPal, flags, 0, 0, kBitmapWholePicture, 0);
        ASSERT_TRUE(r.ok) << r.reason;
    }
    // Compares all pixels at four bytes each, using buf's dimensions for both sides, so other must
    // be at least as large. Only slots 0 to 15 of the palettes are compared.
    void ExpectSameAs(const FrameBuffer& other, const palette& otherPal) {
        EXPECT_EQ(
            std::memcmp(buf.data, other.data, static_cast<size_t>(buf.width) * buf.height * 4), 0);
        for (int s = 0; s < 16; s++) EXPECT_EQ(pal.colors[s], otherPal.colors[s]) << "slot " << s;
    }
    FrameBuffer buf;
    palette pal = MakePalette(kSlots);
    std::string dir;
    std::string path;
};

struct IndexedCase {
    const char* name;
    uint8_t bitDepth;
    // May be fewer than the bit depth allows: TwoBitsThreeEntries has 3 of 4 possible entries,
    // FourBitsInterlaced 11 of 16.
    int entries;
    bool interlaced;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const IndexedCase& c, std::ostream* os) {
    *os << c.name;
}

class PngIndexed : public PngImport, public testing::WithParamInterface<IndexedCase> {};

// Each pixel is drawn as the slot of its own entry number, not as the slot
// nearest to the entry's colour; entry 0 is transparent.
TEST_P(PngIndexed, DrawsEachPixelAsItsOwnSlot) {
    const IndexedCase& c = GetParam();
    const uint32_t w = 13, h = 9;
    PngSpec layout{w,
                   h,
                   c.bitDepth,
                   3,
                   c.interlaced,
                   ReversedEntries(pal, c.entries),
                   {},
                   IndexPattern(w, h, c.entries)};
    // The expected colours come from a copy made before the import, so a change to pal cannot hide
    // itself by altering both sides of the comparison.
    palette group = pal;
    IoResult r = Import(BuildPng(layout));
    ASSERT_TRUE(r.ok) << r.reason;
    for (uint32_t y = 0; y < h; y++) {
        for (uint32_t x = 0; x < w; x++) {
            int entry = layout.samples[y * w + x];
            // The PNG stores another colour under most entry numbers. Entry 1 holds the colour of
            // slot 14 but has to appear in the colour of slot 1, so matching by nearest colour
            // would fail here.
            uint32_t want = entry == 0 ? pcolor : c32to256(group.colors[entry]);
            ASSERT_EQ(static_cast<uint32_t>(buf.GetPixel(x, y)), want) << x << "," << y;
        }
    }
    for (int s = 1; s < 16; s++) EXPECT_EQ(pal.colors[s], group.colors[s]) << "slot " << s;
    // The first pixel to the right of the 13 columns, which the import must leave transparent.
    EXPECT_EQ(static_cast<uint32_t>(buf.GetPixel(w, 0)), pcolor);
}

// With "Import Palette" the entries become slots 1.. in their own order;
// slots past the last entry keep their colours.
TEST_P(PngIndexed, TakesTheEntriesIntoTheSlotsInTheirOrder) {
    const IndexedCase& c = GetParam();
    const uint32_t w = 7, h = 5;
    // Built before the import, since the import replaces the very slots these colours are taken
    // from.
    std::vector<Rgb> entries = ReversedEntries(pal, c.entries);
    PngSpec layout{w, h, c.bitDepth, 3, c.interlaced, entries, {}, IndexPattern(w, h, c.entries)};
    palette group = pal;
    IoResult r = Import(BuildPng(layout), kBitmapPaletteFlag);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(pal.colors[0], c256to32(pcolor));
    for (int s = 1; s < 16; s++) {
        // With three entries, slots 1 and 2 take the colours of entries 1 and 2, while slots 3 to
        // 15 keep the group's colours. Slot 0 is checked separately above, because it takes the
        // transparent colour and not that of entry 0.
        int16_t want = s < c.entries ? c256to32(ScreenOf(entries[s])) : group.colors[s];
        EXPECT_EQ(pal.colors[s], want) << "slot " << s;
    }
    for (uint32_t y = 0; y < h; y++) {
        for (uint32_t x = 0; x < w; x++) {
            int entry = layout.samples[y * w + x];
            // Read from the palette after the import: a pixel shows its slot's stored colour
            // turned back into a screen colour, which need not equal the 24-bit colour in the
            // file.
            uint32_t want = entry == 0 ? pcolor : c32to256(pal.colors[entry]);
            ASSERT_EQ(static_cast<uint32_t>(buf.GetPixel(x, y)), want) << x << "," << y;
        }
    }
}

// The prefix is left empty, and the lambda names each test after its case. No case has more than
// 16 entries, so all of them stay on the indexed path.
INSTANTIATE_TEST_SUITE_P(, PngIndexed,
                         testing::Values(IndexedCase{"OneBit", 1, 2, false},
                                         IndexedCase{"TwoBits", 2, 4, false},
                                         IndexedCase{"TwoBitsThreeEntries", 2, 3, false},
                                         IndexedCase{"FourBits", 4, 16, false},
                                         IndexedCase{"FourBitsInterlaced", 4, 11, true},
                                         IndexedCase{"EightBits", 8, 16, false},
                                         IndexedCase{"EightBitsInterlaced", 8, 5, true}),
                         [](const testing::TestParamInfo<IndexedCase>& i) { return i.param.name; });

// The reduction would rank the often-used entry first and drop the one used
// once; the indexed import keeps the file's order.
TEST_F(PngImport, IndexedPaletteKeepsTheFileOrderNotTheFrequency) {
    std::vector<Rgb> entries = {{0, 0, 0}, {8, 16, 24}, {248, 0, 0}, {0, 248, 0}};
    // Entry 2 is used four times, entries 1 and 3 once each, so an order by frequency would put
    // entry 2 in slot 1.
    PngSpec layout{6, 1, 8, 3, false, entries, {}, {1, 2, 2, 2, 2, 3}};
    IoResult r = Import(BuildPng(layout), kBitmapPaletteFlag);
    ASSERT_TRUE(r.ok) << r.reason;
    // Entry 1 is {8, 16, 24}; with red in the low byte that is 0x181008.
    EXPECT_EQ(pal.colors[1], c256to32(0x181008));
    EXPECT_EQ(pal.colors[2], c256to32(0x0000F8));
    EXPECT_EQ(pal.colors[3], c256to32(0x00F800));
    EXPECT_EQ(static_cast<uint32_t>(buf.GetPixel(0, 0)), c32to256(pal.colors[1]));
}

TEST_F(PngImport, TransparentEntriesAndEntryZeroAreDrawnTransparent) {
    // Entry 0 is white and has alpha 255 below, so it can only come out transparent because of its
    // number.
    std::vector<Rgb> entries = {{255, 255, 255}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    // Entry 2 fully transparent, entry 3 half: only the first is clear.
    PngSpec layout{4, 1, 4, 3, false, entries, {255, 255, 0, 128}, {0, 1, 2, 3}};
    IoResult r = Import(BuildPng(layout), kBitmapPaletteFlag);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(static_cast<uint32_t>(buf.GetPixel(0, 0)), pcolor);
    EXPECT_EQ(static_cast<uint32_t>(buf.GetPixel(1, 0)), c32to256(pal.colors[1]));
    EXPECT_EQ(static_cast<uint32_t>(buf.GetPixel(2, 0)), pcolor);
    // Half-transparent entry 3 is drawn as if opaque. {70, 80, 90} is 0x5A5046, taken to a palette
    // colour and back because the slot cannot hold all 24 bits.
    EXPECT_EQ(static_cast<uint32_t>(buf.GetPixel(3, 0)), c32to256(c256to32(0x5A5046)));
}

TEST_F(PngImport, IndexedPortionDrawsItsTopLeftAtTheBuffersTopLeft) {
    PngSpec layout{6, 4, 8, 3, false, ReversedEntries(pal, 16), {}, IndexPattern(6, 4, 16)};
    palette group = pal;
    // Top 1, left 2, bottom 3, right 5 selects rows 1 and 2 and columns 2 to 4, an area of 3 x 2
    // pixels.
    IoResult r = Import(BuildPng(layout), 0, 1, 2, 3, 5);
    ASSERT_TRUE(r.ok) << r.reason;
    for (int y = 0; y < 3; y++) {
        for (int x = 0; x < 4; x++) {
            uint32_t want = pcolor;
            // The loops run one row and one column past the 3 x 2 portion, so pixels drawn beyond
            // it are noticed. Inside it, buffer pixel (0, 0) comes from sample 1 * 6 + 2 = 8,
            // which is entry 6.
            if (y < 2 && x < 3) {
                int entry = layout.samples[(y + 1) * 6 + x + 2];
                want = entry == 0 ? pcolor : c32to256(group.colors[entry]);
            }
            EXPECT_EQ(static_cast<uint32_t>(buf.GetPixel(x, y)), want) << x << "," << y;
        }
    }
}

TEST_F(PngImport, IndexedImportDrawsMagnified) {
    // Import passes artMag on when it is called, so it has to be set first; TearDown puts it back.
    artMag = 3;
    PngSpec layout{2, 1, 8, 3, false, ReversedEntries(pal, 3), {}, {1, 2}};
    IoResult r = Import(BuildPng(layout));
    ASSERT_TRUE(r.ok) << r.reason;
    for (int y = 0; y < 3; y++) {
        for (int x = 0; x < 6; x++) {
            // Each picture pixel fills a 3 x 3 block: columns 0 to 2 show slot 1, columns 3 to 5
            // slot 2. Row 3, checked after the loops, lies just below the blocks.
            EXPECT_EQ(static_cast<uint32_t>(buf.GetPixel(x, y)),
                      c32to256(pal.colors[x < 3 ? 1 : 2]));
        }
    }
    EXPECT_EQ(static_cast<uint32_t>(buf.GetPixel(0, 3)), pcolor);
}

// Pictures that are not indexed with at most 16 entries are imported as the
// 24-bit BMP of the same pixels would be: same slots, same pixels.
struct ReducedCase {
    const char* name;
    // The PNG colour type: 0 grey, 2 RGB, 3 palette, 6 RGB with alpha.
    uint8_t colorType;
    uint8_t bitDepth;
    bool interlaced;
};

void PrintTo(const ReducedCase& c, std::ostream* os) {
    *os << c.name;
}

class PngReduced : public PngImport, public testing::WithParamInterface<ReducedCase> {};

// Builds the samples and, beside them, the 24-bit colour each should decode to. The colours go
// through the BMP import, the samples through the PNG import, and both results must agree in
// pixels and slots.
TEST_P(PngReduced, MatchesTheBmpImportOfTheSamePixels) {
    const ReducedCase& c = GetParam();
    const uint32_t w = 11, h = 7;
    PngSpec layout{w, h, c.bitDepth, c.colorType, c.interlaced, {}, {}, {}};
    std::vector<std::vector<uint32_t>> rows(h);
    // The largest sample value at this depth: 3 for 2 bits, 255 for 8, 65535 for 16.
    const uint16_t top = static_cast<uint16_t>((1u << c.bitDepth) - 1);
    if (c.colorType == 3) {
        // Twenty entries are more than the 16 that the indexed path takes, so this palette picture
        // has to be reduced by colour.
        for (int k = 0; k < 20; k++)
            layout.palette.push_back({uint8_t(k * 12), uint8_t(255 - k * 9), uint8_t(k * k % 256)});
    }
    for (uint32_t y = 0; y < h; y++) {
        for (uint32_t x = 0; x < w; x++) {
            // Stays within 0 to 19, so it is a valid entry number for the palette and the grey
            // case can spread it over the full range by dividing by 19.
            uint32_t v = (x * 7 + y * 3 + x * y) % 20;
            uint32_t screen = 0;
            switch (c.colorType) {
                case 0: {
                    uint16_t g = static_cast<uint16_t>(v * top / 19);
                    layout.samples.push_back(g);
                    // Brings the grey to 8 bits: 16-bit samples keep their high byte, smaller ones
                    // are scaled. At 2 bits, v = 10 gives g = 30 / 19 = 1 and then 255 / 3 = 85.
                    uint8_t g8 = static_cast<uint8_t>(c.bitDepth == 16 ? g >> 8 : g * 255 / top);
                    // The multiplication copies the grey into red, green and blue: 85 becomes
                    // 0x555555.
                    screen = g8 * 0x010101u;
                    break;
                }
                case 3:
                    layout.samples.push_back(static_cast<uint16_t>(v));
                    screen = ScreenOf(layout.palette[v]);
                    break;
                default: {
                    // The first two channels stay in range, at most 247 and at least 67; v * v
                    // wraps, so 19 gives 361 - 256 = 105. The samples and the expected colour both
                    // use the wrapped bytes.
                    uint8_t rgb[3] = {uint8_t(v * 13), uint8_t(200 - v * 7), uint8_t(v * v)};
                    // Times 257 repeats the byte in both halves of a 16-bit sample, 0x12 becoming
                    // 0x1212, so its high byte is the 8-bit value expected.
                    for (uint8_t s : rgb) layout.samples.push_back(c.bitDepth == 16 ? s * 257 : s);
                    // Full alpha, since the BMP made from the same pixels has no clear ones to
                    // match.
                    if (c.colorType == 6) layout.samples.push_back(c.bitDepth == 16 ? 65535 : 255);
                    screen = rgb[0] | (rgb[1] << 8) | (static_cast<uint32_t>(rgb[2]) << 16);
                }
            }
            rows[y].push_back(screen);
        }
    }
    FrameBuffer viaBmp;
    palette bmpPal;
    ImportAsBmp(rows, kBitmapPaletteFlag, viaBmp, bmpPal);
    IoResult r = Import(BuildPng(layout), kBitmapPaletteFlag);
    ASSERT_TRUE(r.ok) << r.reason;
    ExpectSameAs(viaBmp, bmpPal);
    viaBmp.Delete();
}

INSTANTIATE_TEST_SUITE_P(
    , PngReduced,
    testing::Values(ReducedCase{"Rgb8", 2, 8, false}, ReducedCase{"Rgb16", 2, 16, false},
                    ReducedCase{"Rgba8Opaque", 6, 8, false},
                    ReducedCase{"Rgb8Interlaced", 2, 8, true}, ReducedCase{"Grey8", 0, 8, false},
                    ReducedCase{"Grey2", 0, 2, false}, ReducedCase{"Grey16Interlaced", 0, 16, true},
                    ReducedCase{"TwentyEntries", 3, 8, false}),
    [](const testing::TestParamInfo<ReducedCase>& i) { return i.param.name; });

// Clear pixels are drawn transparent and take no part in the ranking: the
// palette is that of the opaque pixels alone, in the same reading order
// (the bottom row first).
TEST_F(PngImport, FullyTransparentPixelsStayTransparentAndAreNotCounted) {
    const uint32_t a = 0x0000F8, b = 0x00F800, c = 0xF80000;
    // Splits a screen colour into the four samples of an RGBA pixel, in file order.
    auto px = [](uint32_t s, uint8_t alpha) {
        return std::vector<uint16_t>{uint16_t(s & 0xFF), uint16_t((s >> 8) & 0xFF),
                                     uint16_t(s >> 16), alpha};
    };
    PngSpec layout{4, 2, 8, 6, false, {}, {}, {}};
    // The first four are the top row, the rest the bottom row. Alpha 90 still counts as opaque;
    // only the two pixels with alpha 0 are clear.
    for (auto p : {px(a, 255), px(a, 255), px(b, 90), px(c, 255), px(a, 0), px(0, 0), px(a, 255),
                   px(b, 255)})
        layout.samples.insert(layout.samples.end(), p.begin(), p.end());
    FrameBuffer viaBmp;
    palette bmpPal;
    // The opaque pixels in the order they are counted: a and b from the bottom row, then a, a, b,
    // c from the top row. That makes three of a, two of b and one of c.
    ImportAsBmp({{a, b, a, a, b, c}}, kBitmapPaletteFlag, viaBmp, bmpPal);
    // c occurs once, so it never reaches the palette and is reduced.
    const uint32_t reducedC = static_cast<uint32_t>(viaBmp.GetPixel(5, 0));
    viaBmp.Delete();
    IoResult r = Import(BuildPng(layout), kBitmapPaletteFlag);
    ASSERT_TRUE(r.ok) << r.reason;
    for (int s = 0; s < 16; s++) EXPECT_EQ(pal.colors[s], bmpPal.colors[s]) << "slot " << s;
    // In picture order, top row first. The fifth pixel has colour a but alpha 0, so it must be
    // transparent although a is in the palette.
    const std::vector<uint32_t> want = {a, a, b, reducedC, pcolor, pcolor, a, b};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(static_cast<uint32_t>(buf.GetPixel(i % 4, i / 4)), want[i]) << i;
    }
}

TEST_F(PngImport, GreyWithAlphaKeepsClearPixelsClear) {
    // Samples come in pairs of grey and alpha: opaque black, clear white, opaque dark grey. Opaque
    // black must not be taken for transparent, and the clear pixel must stay clear whatever its
    // grey.
    PngSpec layout{3, 1, 8, 4, false, {}, {}, {0, 255, 255, 0, 80, 255}};
    IoResult r = Import(BuildPng(layout));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_NE(static_cast<uint32_t>(buf.GetPixel(0, 0)), pcolor);
    EXPECT_EQ(static_cast<uint32_t>(buf.GetPixel(1, 0)), pcolor);
    EXPECT_NE(static_cast<uint32_t>(buf.GetPixel(2, 0)), pcolor);
}

// Counts in base 32 over red, green and blue, so the colours differ up to 32768 of them. Colour 33
// is {8, 8, 0} and colour 1024 is {0, 0, 8}.
std::vector<uint16_t> DistinctColors(uint32_t count) {
    std::vector<uint16_t> s;
    for (uint32_t i = 0; i < count; i++) {
        // Steps of 8 keep every colour its own ROM colour.
        s.push_back(static_cast<uint16_t>((i % 32) * 8));
        s.push_back(static_cast<uint16_t>((i / 32 % 32) * 8));
        s.push_back(static_cast<uint16_t>((i / 1024) * 8));
    }
    return s;
}

TEST_F(PngImport, LimitsAndReasonsAreThoseOfTheBmpImport) {
    PngSpec big{101, 100, 8, 2, false, {}, {}, DistinctColors(10100)};
    // One value for all samples leaves a single colour, so only the 101 * 100 = 10100 pixels can
    // cause the refusal.
    big.samples.assign(big.samples.size(), 7);
    IoResult r = Import(BuildPng(big));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "the area to import has 10100 pixels; at most 10000 can be imported");
    // A portion of it within the limit is imported.
    EXPECT_TRUE(Import(BuildPng(big), 0, 0, 0, 100, 100).ok);

    // 41 * 25 = 1025 pixels, each of its own colour: far below the pixel limit, but over the limit
    // of 1000 colours.
    PngSpec colourful{41, 25, 8, 2, false, {}, {}, DistinctColors(41 * 25)};
    r = Import(BuildPng(colourful));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "the area to import holds more than 1000 colours");

    PngSpec small{4, 4, 8, 2, false, {}, {}, DistinctColors(16)};
    r = Import(BuildPng(small), 0, 10, 10, 12, 12);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "the portion lies outside the picture");
}

// Changes one byte of a copy. The offset counts from the chunk's length field: 4 is the type, 8
// the first data byte, and a negative offset reaches bytes before the chunk.
Bytes Damaged(Bytes png, const char* chunk, long from, uint8_t value) {
    long at = FindPngChunk(png, chunk);
    png[static_cast<size_t>(at + from)] = value;
    return png;
}

Bytes Cut(Bytes png, size_t keep) {
    png.resize(keep);
    return png;
}

// Refused with the library's reason; nothing drawn, the palette as it was.
TEST_F(PngImport, DamagedFilesAreRefusedWithTheirReason) {
    PngSpec layout{5, 3, 4, 3, false, ReversedEntries(pal, 6), {}, IndexPattern(5, 3, 6)};
    const Bytes good = BuildPng(layout);
    PngSpec deep = layout;
    // PNG allows bit depths 1, 2, 4, 8 and 16 only.
    deep.bitDepth = 3;
    PngSpec wide = layout;
    wide.width = 0;
    PngSpec beyond = layout;
    // The palette has entries 0 to 5. The value 9 fits in four bits, so the file can be written,
    // but it names no entry.
    beyond.samples[7] = 9;
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;
    };
    // IDAT offset 9 is a data byte, so its change no longer fits the stored CRC. IHDR follows the
    // 8-byte signature, so -7 from it is the signature's second byte, the letter P.
    const std::vector<Case> cases = {
        {"bad IDAT CRC", Damaged(good, "IDAT", 9, 0x55), "PNG library"},
        {"cut in IDAT", Cut(good, static_cast<size_t>(FindPngChunk(good, "IDAT") + 20)),
         "PNG library"},
        {"no IEND", Cut(good, static_cast<size_t>(FindPngChunk(good, "IEND"))), "PNG library"},
        {"signature", Damaged(good, "IHDR", -7, 'Q'), "PNG library"},
        {"bit depth 3", BuildPng(deep), "PNG library"},
        {"width 0", BuildPng(wide), "PNG library"},
        {"empty", {}, "PNG library"},
        {"entry beyond the palette", BuildPng(beyond), "palette entry 9"},
    };
    for (const Case& c : cases) {
        buf.Clear();
        // A marker just below the 5 x 3 picture: it would vanish if a refused import cleared the
        // buffer, while the loops below would notice any pixel it drew. Buffer and palette are set
        // up or copied anew for each case.
        buf.SetPixel(3, 3, 0x123456);
        palette before = pal;
        IoResult r = Import(c.file, kBitmapPaletteFlag);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.name << ": " << r.reason;
        EXPECT_EQ(std::memcmp(&pal, &before, sizeof pal), 0) << c.name;
        for (int y = 0; y < buf.height; y++)
            for (int x = 0; x < buf.width; x++)
                ASSERT_EQ(static_cast<uint32_t>(buf.GetPixel(x, y)),
                          x == 3 && y == 3 ? 0x123456 : pcolor)
                    << c.name;
    }
}

TEST_F(PngImport, HugePicturesAreRefusedBeforeTheyAreDecoded) {
    PngSpec layout{1, 1, 8, 0, false, {}, {}, {0}};
    Bytes png = BuildPng(layout);
    // IHDR says 5000 x 5000; the CRC is made to fit.
    long at = FindPngChunk(png, "IHDR");
    // Width starts at offset 8 and height at 12, both four bytes with the highest first. 5000 is
    // 0x1388, and the upper two bytes are already zero.
    for (int i : {8, 12}) {
        png[at + i + 2] = 0x13;
        png[at + i + 3] = 0x88;
    }
    // The CRC covers the 4 type bytes and 13 data bytes, so it is computed after the size is
    // changed. It is stored from offset 21, highest byte first. Without it the file would be
    // refused for its CRC and not for its size.
    uint32_t crc = PngCrc(&png[at + 4], 17);
    for (int i = 0; i < 4; i++) png[at + 21 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    IoResult r = Import(png);
    EXPECT_FALSE(r.ok);
    // 5000 * 5000 is 25000000. The pixel data still belongs to a 1 x 1 picture, so getting this
    // reason shows that the size is checked before the pixels are decoded.
    EXPECT_EQ(r.reason, "the picture is 5000 x 5000 pixels; at most 16777216 can be read");
}

TEST_F(PngImport, MissingFileNamesTheCause) {
    IoResult r =
        PngToBuf((dir + "none.png").c_str(), buf, pal, 0, 0, 0, kBitmapWholePicture, 0, artMag);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("No such file"), std::string::npos) << r.reason;
}

// The preview's picture: entry colours, with index 0 and clear entries clear.
TEST_F(PngImport, DecodedPictureShowsEntryColoursWithClearPixels) {
    std::vector<Rgb> entries = {{1, 2, 3}, {10, 20, 30}, {40, 50, 60}};
    // Entry 0 has alpha 255 and entry 2 alpha 0, so the two clear pixels are clear for different
    // reasons.
    PngSpec layout{3, 1, 2, 3, false, entries, {255, 255, 0}, {1, 0, 2}};
    Bytes png = BuildPng(layout);
    PngPicture pic;
    IoResult r = DecodePng(png.data(), png.size(), pic);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_TRUE(pic.indexed);
    EXPECT_EQ(pic.rgb.width, 3);
    EXPECT_EQ(pic.rgb.height, 1);
    // Entry 1, {10, 20, 30}, appears as 0x1E140A with all 24 bits kept, not rounded to a palette
    // colour. Clear pixels hold kClearPixel here.
    EXPECT_EQ(pic.rgb.pixels, (std::vector<uint32_t>{0x1E140A, kClearPixel, kClearPixel}));
}

TEST_F(PngImport, PngFilesAreKnownByTheirSignatureOrTheirName) {
    PngSpec layout{1, 1, 8, 0, false, {}, {}, {0}};
    // Three sides of the rule: PNG content under a .bmp name counts, a .PNG name in capitals
    // counts even without PNG content, and a file with neither does not. A missing file is judged
    // by its name alone and gives false here.
    WriteBytes(dir + "picture.bmp", BuildPng(layout));
    WriteBytes(dir + "broken.PNG", {1, 2, 3});
    BmpPicture bmp;
    bmp.rows = {{0x123456}};
    WriteBytes(dir + "real.bmp", BuildBmp(bmp));
    EXPECT_TRUE(IsPngFile((dir + "picture.bmp").c_str()));
    EXPECT_TRUE(IsPngFile((dir + "broken.PNG").c_str()));
    EXPECT_FALSE(IsPngFile((dir + "real.bmp").c_str()));
    EXPECT_FALSE(IsPngFile((dir + "none.bmp").c_str()));
}

}  // namespace

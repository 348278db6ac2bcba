// Palette indices go out to PNG and come back exactly: slots above 15, two
// slots of one colour, spans drawn over each other.
#include <gtest/gtest.h>

#include "cli_png.h"
#include "cli_rom.h"
#include "cli_run.h"
#include "support/png_builder.h"

namespace {

constexpr int32_t kGroup5Table = 0x0D0270;
constexpr int32_t kGroup5Palette = 0x5694;
constexpr int32_t kFrameAt = 0x23F000;

std::array<uint8_t, 3> Rgb(uint16_t c) {
    return {uint8_t((c & 31) * 8), uint8_t((c >> 5 & 31) * 8), uint8_t((c >> 10 & 31) * 8)};
}

class ExactIndices : public CliRomTest {
protected:
    void SetUp() override {
        CliRomTest::SetUp();
        // Slot 11 takes slot 2's colour; slots 17, 40 and 96 colours of
        // their own, none of them among slots 0..15.
        SetSlot(11, kCliSlots[2]);
        SetSlot(17, 0x1111);
        SetSlot(40, 0x2468);
        SetSlot(96, 0x5555);
        WriteBytes(path, rom.image.bytes);
    }
    void SetSlot(int k, uint16_t color) {
        slots[k] = color;
        SetBE16(rom.image, kGroup5Palette + 2 * (k - 1), color);
    }
    // Frame 1 of group 5 becomes these bytes at kFrameAt.
    void UseFrame(const Bytes& frame) {
        SetBytes(rom.image, kFrameAt, frame);
        SetBE32(rom.image, kGroup5Table + 4, 0x02000000u + kFrameAt);
        FixHeaderSums(rom.image);
        WriteBytes(path, rom.image.bytes);
    }
    std::vector<unsigned char> Exported(unsigned& w, unsigned& h, LodePNGColorMode& mode) {
        CliRun r = RunCli({"export", path, out, "--group", "5"});
        EXPECT_EQ(r.code, 0) << r.err;
        return PngIndices(out + "/g05-f001.png", w, h, mode);
    }
    uint16_t slots[97] = {};
    std::string out = dir / "out";
};

TEST_F(ExactIndices, ExportTakesEachPixelAsDrawnAndWritesEightBitsForHighSlots) {
    // Row 0: slot 9 and 11, then a span of slot 40 over the last two of the
    // first span; row 1: slot 2, 11, a gap, 40, 17, 96.
    UseFrame(FrameBytes(
        -2, 4, 0, 1,
        {{-2, 2, 0, {9, 9, 11, 2}}, {0, 2, 0, {40, 40}}, {-2, 4, 1, {2, 11, 0, 40, 17, 96}}}));
    unsigned w = 0, h = 0;
    LodePNGColorMode mode;
    lodepng_color_mode_init(&mode);
    std::vector<unsigned char> idx = Exported(w, h, mode);
    ASSERT_EQ(w, 6u);
    ASSERT_EQ(h, 2u);
    EXPECT_EQ(idx, (std::vector<unsigned char>{9, 9, 40, 40, 0, 0,  //
                                               2, 11, 0, 40, 17, 96}));
    EXPECT_EQ(mode.bitdepth, 8u);
    ASSERT_EQ(mode.palettesize, 97u);
    for (int k : {11, 17, 40, 96}) {
        std::array<uint8_t, 3> c = Rgb(slots[k]);
        EXPECT_EQ(mode.palette[4 * k], c[0]) << "entry " << k;
        EXPECT_EQ(mode.palette[4 * k + 1], c[1]) << "entry " << k;
        EXPECT_EQ(mode.palette[4 * k + 2], c[2]) << "entry " << k;
        EXPECT_EQ(mode.palette[4 * k + 3], 255) << "entry " << k;
    }
    EXPECT_EQ(mode.palette[3], 0);
    lodepng_color_mode_cleanup(&mode);

    // A frame of slots 0..15 only stays a 4-bit picture of 16 entries.
    lodepng_color_mode_init(&mode);
    PngIndices(out + "/g05-f000.png", w, h, mode);
    EXPECT_EQ(mode.bitdepth, 4u);
    EXPECT_EQ(mode.palettesize, 16u);
    lodepng_color_mode_cleanup(&mode);
}

TEST_F(ExactIndices, AnExportedFrameOfHighSlotsStoredInPlaceComesBackByteForByte) {
    UseFrame(FrameBytes(-2, 4, -1, 0, {{-2, 2, -1, {11, 2, 40, 96}}, {0, 4, 0, {17, 40, 2, 11}}}));
    CliRun e = RunCli({"export", path, out, "--group", "5"});
    ASSERT_EQ(e.code, 0) << e.err;
    CliRun r = RunCli({"import", path, out + "/g05-f001.png", "--at", "inplace"});
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(ReadBytes(path), rom.image.bytes);
}

TEST_F(ExactIndices, AnIndexBeyondThePaletteExportsAsTheTransparentSlotItIsDrawnWith) {
    // Pixel bytes 0x70 and 0xF0 read as 112 and -16: no slot of the 97.
    UseFrame(FrameBytes(0, 2, 0, 0, {{0, 4, 0, {3, 0x70, 0xF0, 40}}}));
    unsigned w = 0, h = 0;
    LodePNGColorMode mode;
    lodepng_color_mode_init(&mode);
    EXPECT_EQ(Exported(w, h, mode), (std::vector<unsigned char>{3, 0, 0, 40}));
    EXPECT_EQ(mode.palettesize, 41u);
    lodepng_color_mode_cleanup(&mode);
}

// An indexed PNG with the given entries (entry 0 clear) and 8-bit samples.
Bytes EightBitPng(uint32_t w, uint32_t h, const std::vector<std::array<uint8_t, 3>>& entries,
                  const std::vector<uint16_t>& samples) {
    PngSpec layout;
    layout.width = w;
    layout.height = h;
    layout.bitDepth = 8;
    layout.colorType = 3;
    layout.palette = entries;
    layout.transparency = {0};
    layout.samples = samples;
    return BuildPng(layout);
}

TEST_F(ExactIndices, ImportKeepsEveryIndexOfAnIndexedPicture) {
    UseFrame(FrameBytes(-2, 3, -1, 0, {{-2, 2, -1, {1, 2, 3, 4}}, {0, 2, 0, {5, 6}}}));
    // Entries 2 and 11 of one colour, entry 40 of a colour no slot holds.
    std::vector<std::array<uint8_t, 3>> entries(41, Rgb(kCliSlots[1]));
    entries[0] = {200, 200, 200};
    entries[2] = entries[11] = Rgb(kCliSlots[2]);
    entries[40] = {1, 2, 3};
    const std::string file = dir / "pic.png";
    WriteBytes(file, EightBitPng(4, 2, entries, {2, 11, 40, 1, 0, 0, 11, 2}));
    CliRun r = RunCli({"import", path, file, "--group", "5", "--frame", "1"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Its top-left pixel where the canvas shows the frame's corner, art pixel
    // (-2, -1), as the window's import places it; the box keeps its edges,
    // the right one made even.
    Bytes after = ReadBytes(path);
    EXPECT_EQ(Slice(after, kCliRomSize, 24), (Bytes{0xFF, 0xFE, 0x00, 0x04, 0xFF, 0,  0x00, 0,  //
                                                    0xFE, 0x02, 0xFF, 0,    2,    11, 40,   1,  //
                                                    0x00, 0x02, 0x00, 0,    11,   2,            //
                                                    0x00, 0x00}));
}

TEST_F(ExactIndices, AnIndexBeyondThePaletteIsRefused) {
    std::vector<std::array<uint8_t, 3>> entries(120, Rgb(kCliSlots[1]));
    const std::string file = dir / "pic.png";
    WriteBytes(file, EightBitPng(2, 1, entries, {1, 97}));
    CliRun r = RunCli({"import", path, file, "--group", "5", "--frame", "1"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("pic.png: a pixel uses palette entry 97; a frame's pixels name palette "
                         "slots 0 to 96"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadBytes(path), rom.image.bytes);
}

}  // namespace

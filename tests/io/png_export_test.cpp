// Tests of the PNG export: the indexed format, the pixels, the extent and failures.
#include <gtest/gtest.h>
#include <lodepng.h>

#include <string>
#include <vector>

#include "gfx/art-buf.h"
#include "io/png.h"
#include "support/pix_fixtures.h"

namespace {

// color owns memory once it is filled, and there is no destructor for it: whoever receives a
// Decoded calls lodepng_color_mode_cleanup. It starts zeroed so that copying into it finds nothing
// to release.
struct Decoded {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> raw;
    LodePNGColorMode color{};
};

// The file as the library reads it, pixels left in the file's own format.
Decoded DecodeRaw(const Bytes& png) {
    Decoded d;
    lodepng::State state;
    // With conversion on, the library would hand out 32-bit colours and the slot numbers would be
    // lost.
    state.decoder.color_convert = 0;
    unsigned error = lodepng::decode(d.raw, d.width, d.height, state, png);
    EXPECT_EQ(error, 0u) << lodepng_error_text(error);
    // A real copy is needed, because state releases its own palette when the function returns.
    lodepng_color_mode_copy(&d.color, &state.info_png.color);
    return d;
}

int IndexAt(const Decoded& d, unsigned x, unsigned y) {
    // Two pixels share a byte, the first in the high half, and rows follow one another without
    // padding. At width 4, pixel (1, 1) is number 5: byte 2, low half.
    size_t i = static_cast<size_t>(y) * d.width + x;
    return (d.raw[i / 2] >> (i % 2 ? 0 : 4)) & 15;
}

class PngExport : public testing::Test {
protected:
    void SetUp() override {
        artMag = 3;
        buf.Init(245, 206, 3);
        // Slots 4 and 9 hold the same colour; a save stores slot 4 for it.
        pal = MakePalette({0x001F, 0x03E0, 0x7C00, 0x1234, 0x0000, 0x7FFF, 0x2222, 0x3333, 0x1234,
                           0x4444, 0x5555, 0x6666, 0x0421, 0x0842, 0x7BDE});
        dir = ScratchDir();
    }
    void TearDown() override {
        buf.Delete();
        artMag = 3;
    }
    Decoded Export() {
        std::string path = dir + "frame.png";
        IoResult r = BufToPng(path.c_str(), buf, pal, artMag);
        EXPECT_TRUE(r.ok) << r.reason;
        return DecodeRaw(ReadBytes(path));
    }
    uint32_t Slot(int s) const { return c32to256(pal.colors[s]); }
    FrameBuffer buf;
    palette pal{};
    std::string dir;
};

TEST_F(PngExport, IsFourBitIndexedWithTheSlotsAsPaletteAndSlotZeroClear) {
    buf.SetPixel(0, 0, Slot(1));
    Decoded d = Export();
    ASSERT_FALSE(d.raw.empty());
    EXPECT_EQ(d.color.colortype, LCT_PALETTE);
    EXPECT_EQ(d.color.bitdepth, 4u);
    ASSERT_EQ(d.color.palettesize, 16u);
    for (int s = 0; s < 16; s++) {
        uint32_t c = s == 0 ? pcolor : Slot(s);
        // The library keeps four bytes per entry: red, green, blue, alpha. Buffer colours have red
        // in the lowest byte.
        const unsigned char* e = d.color.palette + 4 * s;
        EXPECT_EQ(e[0], c & 0xFF) << "slot " << s;
        EXPECT_EQ(e[1], (c >> 8) & 0xFF) << "slot " << s;
        EXPECT_EQ(e[2], (c >> 16) & 0xFF) << "slot " << s;
        EXPECT_EQ(e[3], s == 0 ? 0 : 255) << "slot " << s;
    }
    lodepng_color_mode_cleanup(&d.color);
}

// An asymmetric frame at magnification 3, with a transparent margin above
// and left of it: every art pixel comes back once, with its slot.
TEST_F(PngExport, HoldsEachArtPixelAtOneToOneWithItsSlot) {
    const Legend legend = SlotLegend(pal);
    const std::vector<std::string> art = {
        "....", ".12.", ".9..", ".ff2", "...1",
    };
    for (size_t y = 0; y < art.size(); y++) {
        for (size_t x = 0; x < art[y].size(); x++) {
            if (art[y][x] == '.') continue;
            // Fills the 3 x 3 block of one art pixel: t % 3 is the column and t / 3 the row.
            for (int t = 0; t < 9; t++)
                buf.SetPixel(static_cast<int>(x) * 3 + t % 3, static_cast<int>(y) * 3 + t / 3,
                             legend.at(art[y][x]));
        }
    }
    // The size runs from the buffer's corner to the last drawn pixel, so the empty top row and
    // left column stay in the picture. The '9' comes back as 4, as both slots have one colour.
    Decoded d = Export();
    ASSERT_EQ(d.width, 4u);
    ASSERT_EQ(d.height, 5u);
    const std::vector<std::vector<int>> want = {
        {0, 0, 0, 0}, {0, 1, 2, 0}, {0, 4, 0, 0}, {0, 15, 15, 2}, {0, 0, 0, 1},
    };
    for (unsigned y = 0; y < 5; y++)
        for (unsigned x = 0; x < 4; x++) EXPECT_EQ(IndexAt(d, x, y), want[y][x]) << x << "," << y;
    lodepng_color_mode_cleanup(&d.color);
}

// Not cut to the 61 x 85 preview: the whole buffer at 1:1.
TEST_F(PngExport, CoversTheWholeFrameBeyondThePreview) {
    // Has to match the new buffer, in which one art pixel is one buffer pixel.
    artMag = 1;
    buf.Delete();
    buf.Init(735, 618);
    buf.SetPixel(700, 600, Slot(3));
    Decoded d = Export();
    // The last drawn pixel is at 700, 600, and counting from 0 adds one to each side.
    EXPECT_EQ(d.width, 701u);
    EXPECT_EQ(d.height, 601u);
    EXPECT_EQ(IndexAt(d, 700, 600), 3);
    EXPECT_EQ(IndexAt(d, 699, 600), 0);
    lodepng_color_mode_cleanup(&d.color);
}

TEST_F(PngExport, EmptyFrameIsOneTransparentPixel) {
    Decoded d = Export();
    // PNG does not allow a width or height of zero, so an empty frame still needs a pixel.
    EXPECT_EQ(d.width, 1u);
    EXPECT_EQ(d.height, 1u);
    EXPECT_EQ(IndexAt(d, 0, 0), 0);
    lodepng_color_mode_cleanup(&d.color);
}

TEST_F(PngExport, UnwritableTargetIsRefusedWithItsCause) {
    std::string path = dir + "missing/frame.png";
    IoResult r = BufToPng(path.c_str(), buf, pal, artMag);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("No such file"), std::string::npos) << r.reason;
    EXPECT_FALSE(FileExists(path));
}

}  // namespace

// The frame the picture was drawn from names the slots of the pixels that
// still show it: slot 9 although slot 4 holds its colour, slot 40 drawn
// over it, while painted and erased pixels go by their colours.
TEST_F(PngExport, PixelsTheFrameStillShowsKeepItsSlots) {
    pal.colors[40] = 0x2468;
    static art frame;
    frame = art{};
    frame.left = -1;
    frame.right = 2;
    frame.bottom = 1;
    frame.lastSpan = 2;
    frame.spans[0] = span{-1, 3, 0, {9, 9, 1, 1}};
    frame.spans[1] = span{1, 3, 0, {40, 40}};
    frame.spans[2] = span{-1, 1, 1, {1, 2}};
    ArtToBuf(frame, pal, buf);
    const int x0 = (frame.spans[2].xStart - frame.left) * artMag;
    const int y0 = artMag;
    for (int t = 0; t < 9; t++) {
        buf.SetPixel(x0 + t % 3, y0 + t / 3, Slot(3));
        buf.SetPixel(x0 + 3 + t % 3, y0 + t / 3, pcolor);
    }
    std::string path = dir + "frame.png";
    IoResult r = BufToPng(path.c_str(), buf, pal, frame, artMag);
    ASSERT_TRUE(r.ok) << r.reason;
    lodepng::State state;
    state.decoder.color_convert = 0;
    std::vector<unsigned char> raw;
    unsigned w = 0, h = 0;
    ASSERT_EQ(lodepng::decode(raw, w, h, state, ReadBytes(path)), 0u);
    EXPECT_EQ(state.info_png.color.bitdepth, 8u);
    EXPECT_EQ(state.info_png.color.palettesize, 41u);
    const int col = x0 / artMag;
    ASSERT_EQ(w, static_cast<unsigned>(col + 4));
    ASSERT_EQ(h, 2u);
    EXPECT_EQ(Slice(raw, col, 4), (Bytes{9, 9, 40, 40}));
    EXPECT_EQ(Slice(raw, w + col, 2), (Bytes{3, 0}));
}

// Tests of drawing a frame into a buffer, capturing it back, and the grid lines.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/main.h"
#include "gfx/art-buf.h"
#include "support/pix_fixtures.h"

namespace {

// Slots 1..15 with distinct ROM colours; slot 40 holds one no low slot has.
palette TestPalette() {
    palette p = MakePalette(kTestSlots);
    p.colors[40] = 0x5294;
    return p;
}

// Reads one lower-case hex digit: '7' gives 7 and 'f' gives 15. The caller has to filter out '.',
// which would give -2.
int16_t SlotOf(char c) {
    return static_cast<int16_t>(c <= '9' ? c - '0' : c - 'a' + 10);
}

// A frame whose spans are the runs of non-'.' characters, row y = top + i,
// column x = left + j; lastSpan indexes the last span, as a ROM frame has.
std::unique_ptr<art> FrameFromAscii(int16_t left, int16_t top, int16_t right, int16_t bottom,
                                    const std::vector<std::string>& rows) {
    auto a = std::make_unique<art>();
    a->offset = 0x1234;
    a->left = left;
    a->top = top;
    a->right = right;
    a->bottom = bottom;
    int n = 0;
    for (size_t i = 0; i < rows.size(); i++) {
        for (size_t j = 0; j < rows[i].size(); j++) {
            // Only the first character of a run opens a span. In "5.6f78.9" that is j = 0, 2 and
            // 7, so the row gives three spans.
            if (rows[i][j] == '.' || (j > 0 && rows[i][j - 1] != '.')) continue;
            span& s = a->spans[n++];
            s.xStart = static_cast<int16_t>(left + j);
            s.y = static_cast<int16_t>(top + i);
            size_t k = j;
            for (; k < rows[i].size() && rows[i][k] != '.'; k++)
                s.pixels[k - j] = SlotOf(rows[i][k]);
            s.xEnd = static_cast<int16_t>(left + k);
        }
    }
    // Without any run this is -1; tests that place spans by hand for rendering then set lastSpan
    // themselves.
    a->lastSpan = static_cast<int16_t>(n - 1);
    return a;
}

// The caller passes count because lastSpan is an index in a built frame but a count in a captured
// one.
void ExpectSameSpans(const art& got, const art& want, int count) {
    for (int s = 0; s < count; s++) {
        SCOPED_TRACE("span " + std::to_string(s));
        EXPECT_EQ(got.spans[s].xStart, want.spans[s].xStart);
        EXPECT_EQ(got.spans[s].xEnd, want.spans[s].xEnd);
        EXPECT_EQ(got.spans[s].y, want.spans[s].y);
        for (int k = 0; k < want.spans[s].xEnd - want.spans[s].xStart; k++) {
            EXPECT_EQ(got.spans[s].pixels[k], want.spans[s].pixels[k]) << "pixel " << k;
        }
    }
}

// Compares the whole record, so pixels left over beyond xEnd count as a difference too.
bool SpanIsZero(const span& s) {
    static const span zero{};
    return std::memcmp(&s, &zero, sizeof s) == 0;
}

class ArtBuf : public testing::Test {
protected:
    void SetUp() override { buf.Init(245, 206, 3); }
    void TearDown() override { buf.Delete(); }
    FrameBuffer buf;
    palette pal = TestPalette();
};

// The asymmetric test picture: 8 x 4, its right-most pixel at x = right and
// bottom-most at y = bottom, so a capture returns left and top unchanged.
const std::vector<std::string> kPicture = {
    "1122..3.",
    ".4......",
    "5.6f78.9",
    "...a....",
};

// The span at (0, 0) lands at ((0 + 10) * 3, (0 + 20) * 3) = (30, 60), one pixel inside the window
// read from (29, 59).
TEST_F(ArtBuf, RendersWithTheHeaderOffsetsAsOrigin) {
    artMag = 3;
    auto a = FrameFromAscii(-10, -20, 0, 0, {});
    a->lastSpan = 1;
    a->spans[0] = span{-10, -9, -20, {1}};
    a->spans[1] = span{0, 1, 0, {2}};
    ArtToBuf(*a, pal, buf);
    Legend l = SlotLegend(pal);
    EXPECT_EQ(ReadAscii(buf, 0, 0, 4, 4, l),
              (std::vector<std::string>{"111.", "111.", "111.", "...."}));
    EXPECT_EQ(ReadAscii(buf, 29, 59, 5, 5, l),
              (std::vector<std::string>{".....", ".222.", ".222.", ".222.", "....."}));
}

// The column is x plus the distance of left from zero, so x = 5 with left = 5 lands at 5 + 5 = 10,
// the middle of the window from 9 to 11.
TEST_F(ArtBuf, PositiveLeftIsTakenAsItsDistanceFromZero) {
    artMag = 1;
    auto a = FrameFromAscii(5, 0, 5, 0, {"3"});
    ArtToBuf(*a, pal, buf);
    EXPECT_EQ(ReadAscii(buf, 9, 0, 3, 1, SlotLegend(pal)), (std::vector<std::string>{".3."}));
}

TEST_F(ArtBuf, RenderShowsThePictureUprightAtMagnificationOne) {
    artMag = 1;
    auto a = FrameFromAscii(-3, -2, 4, 1, kPicture);
    buf.SetPixel(100, 100, 0x123456);
    ArtToBuf(*a, pal, buf);
    EXPECT_EQ(ReadAscii(buf, 0, 0, 9, 5, SlotLegend(pal)),
              (std::vector<std::string>{"1122..3..", ".4.......", "5.6f78.9.", "...a.....",
                                        "........."}));
    EXPECT_EQ(buf.GetPixel(100, 100), 0xC8C8C8) << "the buffer is cleared first";
}

TEST_F(ArtBuf, RenderThenCaptureRoundTripsAtEveryMagnification) {
    for (int mag : {1, 2, 3, 4, 5, 8}) {
        SCOPED_TRACE("artMag " + std::to_string(mag));
        artMag = mag;
        auto a = FrameFromAscii(-3, -2, 4, 1, kPicture);
        auto want = FrameFromAscii(-3, -2, 4, 1, kPicture);
        ArtToBuf(*a, pal, buf);
        ASSERT_TRUE(BufToArt(*a, pal, buf));
        EXPECT_EQ(a->left, -3);
        EXPECT_EQ(a->top, -2);
        EXPECT_EQ(a->right, 4);
        EXPECT_EQ(a->bottom, 1);
        EXPECT_EQ(a->offset, 0x1234);
        // kPicture has 2 + 1 + 3 + 1 = 7 spans, so lastSpan goes from 6 to 7, and spans[7] is the
        // zeroed one behind them.
        EXPECT_EQ(a->lastSpan, want->lastSpan + 1) << "the count of spans, not the last index";
        ExpectSameSpans(*a, *want, want->lastSpan + 1);
        EXPECT_TRUE(SpanIsZero(a->spans[a->lastSpan]));
    }
}

TEST_F(ArtBuf, ZoomKeepsArtPixelsAtTheirArtColumns) {
    artMag = 3;
    auto a = FrameFromAscii(-3, -2, 4, 1, kPicture);
    ArtToBuf(*a, pal, buf);
    ASSERT_TRUE(BufToArt(*a, pal, buf));
    buf.Clear();
    artMag = 4;
    // lastSpan now points at the zeroed span behind the picture. With xStart equal to xEnd that
    // span draws nothing, so a captured frame can be rendered again as it is.
    ArtToBuf(*a, pal, buf);
    Legend l = SlotLegend(pal);
    for (size_t i = 0; i < kPicture.size(); i++) {
        for (size_t j = 0; j < kPicture[i].size(); j++) {
            std::string want(4, kPicture[i][j]);
            for (int k = 0; k < 4; k++) {
                EXPECT_EQ(ReadAscii(buf, static_cast<int>(j) * 4, static_cast<int>(i) * 4 + k, 4, 1,
                                    l)[0],
                          want)
                    << j << "," << i;
            }
        }
    }
}

// Every pixel comes back at the art coordinates it was drawn from, over
// boxes of every sign and parity, whether or not the pixels reach the box's
// edges; the box keeps its values.
TEST_F(ArtBuf, CaptureIsTheInverseOfRenderForEveryBox) {
    const std::vector<std::string> picture = {"12.", ".3."};
    for (int mag : {1, 3, 8}) {
        for (int16_t left : {-5, -4, -1, 0, 1, 2, 3}) {
            for (int16_t top : {-3, -2, 0, 1, 4}) {
                SCOPED_TRACE(testing::Message()
                             << "mag " << mag << " left " << left << " top " << top);
                artMag = mag;
                // The pixels start at the box's corner and end short of its
                // right and bottom.
                auto a = FrameFromAscii(left, top, left + 6, top + 5, picture);
                auto want = FrameFromAscii(left, top, left + 6, top + 5, picture);
                ArtToBuf(*a, pal, buf, mag);
                ASSERT_TRUE(BufToArt(*a, pal, buf, mag));
                EXPECT_EQ(a->left, left);
                EXPECT_EQ(a->top, top);
                EXPECT_EQ(a->right, left + 6);
                EXPECT_EQ(a->bottom, top + 5);
                EXPECT_EQ(a->lastSpan, want->lastSpan + 1);
                ExpectSameSpans(*a, *want, want->lastSpan + 1);
            }
        }
    }
}

// A pixel painted outside the box grows the box to enclose it and moves
// no other pixel; a pixel erased at the edge shrinks nothing; a pixel
// painted over keeps its place.
TEST_F(ArtBuf, CaptureGrowsTheBoxOnlyWhereAPixelLiesOutside) {
    artMag = 2;
    auto a = FrameFromAscii(3, 2, 4, 3, {"12", "34"});
    ArtToBuf(*a, pal, buf);
    // Art pixel (0, 0) sits at art-column 3, art-row 2: column 0 is x = -3.
    DrawArtPixel(buf, 0, 0, c32to256(pal.colors[5]), 2);
    DrawArtPixel(buf, 7, 4, c32to256(pal.colors[6]), 2);
    DrawArtPixel(buf, 7, 5, pcolor, 2);
    ASSERT_TRUE(BufToArt(*a, pal, buf));
    EXPECT_EQ(a->left, -3);
    EXPECT_EQ(a->top, -2);
    EXPECT_EQ(a->right, 4);
    EXPECT_EQ(a->bottom, 3);
    auto want = FrameFromAscii(
        -3, -2, 4, 3, {"5.......", "........", "........", "........", "......16", "......3."});
    ASSERT_EQ(a->lastSpan, 3);
    ExpectSameSpans(*a, *want, 3);
}

TEST_F(ArtBuf, CaptureMapsColoursBackToSlots) {
    artMag = 3;
    pal.colors[7] = pal.colors[3];
    auto a = FrameFromAscii(-6, 0, 0, 0, {});
    // 0 is a gap; 40 is a colour no low slot holds; 7 has slot 3's colour.
    a->spans[0] = span{-6, 1, 0, {1, 0, 2, 40, 3, 7, 4}};
    a->lastSpan = 0;
    ArtToBuf(*a, pal, buf);
    ASSERT_TRUE(BufToArt(*a, pal, buf));
    // Slot 0 draws nothing at x = -5 and splits the run there. The colour of slot 40 is drawn and
    // so does not split it, but comes back as 0, and slot 7 comes back as 3, the lower slot with
    // that colour.
    ASSERT_EQ(a->lastSpan, 2);
    EXPECT_EQ(a->spans[0].xStart, -6);
    EXPECT_EQ(a->spans[0].xEnd, -5);
    EXPECT_EQ(a->spans[0].pixels[0], 1);
    EXPECT_EQ(a->spans[1].xStart, -4);
    EXPECT_EQ(a->spans[1].xEnd, 1);
    const int16_t want[] = {2, 0, 3, 3, 4};
    for (int k = 0; k < 5; k++) EXPECT_EQ(a->spans[1].pixels[k], want[k]) << k;
}

TEST_F(ArtBuf, EmptyBufferCapturesToNoSpansAndKeepsTheBox) {
    auto a = FrameFromAscii(-5, -5, 7, 9, kPicture);
    ASSERT_TRUE(BufToArt(*a, pal, buf));
    EXPECT_EQ(a->left, -5);
    EXPECT_EQ(a->top, -5);
    EXPECT_EQ(a->right, 7);
    EXPECT_EQ(a->bottom, 9);
    EXPECT_EQ(a->lastSpan, 0);
    for (int s = 0; s < 500; s++) ASSERT_TRUE(SpanIsZero(a->spans[s])) << s;
    buf.SetPixel(0, 0, 0x123456);
    ArtToBuf(*a, pal, buf);
    EXPECT_EQ(ReadAscii(buf, 0, 0, 3, 3, {}), (std::vector<std::string>{"...", "...", "..."}));
}

TEST_F(ArtBuf, SingleBlockAtTheOriginBecomesOneSpan) {
    artMag = 3;
    for (int y = 0; y < 3; y++) {
        for (int x = 0; x < 3; x++) buf.SetPixel(x, y, c32to256(pal.colors[5]));
    }
    auto a = FrameFromAscii(0, 0, 20, 30, {});
    ASSERT_TRUE(BufToArt(*a, pal, buf));
    EXPECT_EQ(a->left, 0);
    EXPECT_EQ(a->top, 0);
    EXPECT_EQ(a->lastSpan, 1);
    EXPECT_EQ(a->spans[0].xStart, 0);
    EXPECT_EQ(a->spans[0].xEnd, 1);
    EXPECT_EQ(a->spans[0].y, 0);
    EXPECT_EQ(a->spans[0].pixels[0], 5);
}

TEST_F(ArtBuf, MalformedIndicesAndCountsStayInsideTheRecords) {
    artMag = 1;
    auto a = FrameFromAscii(0, 0, 0, 0, {});
    a->spans[0] = span{0, 5, 0, {-1, 97, 128, 32767, 2}};
    a->spans[1] = span{0, 32000, 1, {}};  // more pixels than a span holds
    for (int16_t& px : a->spans[1].pixels) px = 2;
    a->lastSpan = 32000;  // more spans than the record holds
    ArtToBuf(*a, pal, buf);
    EXPECT_EQ(ReadAscii(buf, 0, 0, 5, 1, SlotLegend(pal)), (std::vector<std::string>{"....2"}))
        << "indices outside the palette draw as slot 0";
    // The buffer is 735 wide, so the stop after column 499 comes from the span's limit and not
    // from the buffer's edge.
    EXPECT_EQ(ReadAscii(buf, 499, 1, 2, 1, SlotLegend(pal)), (std::vector<std::string>{"2."}))
        << "a span draws at most 500 pixels";
}

TEST_F(ArtBuf, PicturesTooLargeForTheRecordAreRefusedUntouched) {
    artMag = 1;
    uint32_t c = c32to256(pal.colors[1]);
    auto run = [&](int length) {
        buf.Clear();
        for (int x = 0; x < length; x++) buf.SetPixel(x, 0, c);
    };
    auto dots = [&](int count) {
        buf.Clear();
        // Every second column stays empty, so each dot is a span of its own. A row takes 300 dots,
        // up to x = 598; the rest go into row 1.
        for (int i = 0; i < count; i++) buf.SetPixel((i % 300) * 2, i / 300, c);
    };
    struct Case {
        const char* name;
        std::function<void()> draw;
        bool fits;
    };
    // One zeroed span has to stay behind the last one in the record's 500, so 499 is the most that
    // fits.
    const Case cases[] = {
        {"run of 500", [&] { run(500); }, true},
        {"run of 501", [&] { run(501); }, false},
        {"499 spans", [&] { dots(499); }, true},
        {"500 spans", [&] { dots(500); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.draw();
        auto a = FrameFromAscii(-3, -2, 4, 1, kPicture);
        auto before = FrameFromAscii(-3, -2, 4, 1, kPicture);
        EXPECT_EQ(BufToArt(*a, pal, buf), k.fits);
        if (k.fits) {
            EXPECT_TRUE(SpanIsZero(a->spans[a->lastSpan]));
        } else {
            // A refused capture must leave the header and all spans as they were, byte for byte.
            EXPECT_EQ(std::memcmp(a.get(), before.get(), sizeof(art)), 0);
        }
    }
}

TEST_F(ArtBuf, PixelsBeyondTheBufferAreDroppedAndNotCaptured) {
    artMag = 8;  // 735 / 8: art columns 0..91 are in the buffer
    auto a = FrameFromAscii(0, 0, 95, 0, {});
    a->spans[0] = span{90, 96, 0, {1, 2, 3, 4, 5, 6}};
    a->lastSpan = 0;
    ArtToBuf(*a, pal, buf);
    // Art column 91 starts at 728 and has only 7 of its 8 pixels in the buffer, 734 being the
    // last. The capture still counts it as a column, hence the width of 2.
    EXPECT_EQ(buf.GetPixel(734, 0), static_cast<int32_t>(c32to256(pal.colors[2])));
    ASSERT_TRUE(BufToArt(*a, pal, buf));
    EXPECT_EQ(a->lastSpan, 1);
    EXPECT_EQ(a->spans[0].xEnd - a->spans[0].xStart, 2);
    EXPECT_EQ(a->spans[0].pixels[1], 2);
}

// A capture over all 97 slots gives a pixel of slot 40 back as 40; over
// the 16 shown slots it is index 0, and one of a high slot sharing a low
// slot's colour becomes the low slot.
TEST_F(ArtBuf, CaptureOverAllSlotsKeepsHighSlots) {
    pal.colors[50] = pal.colors[6];
    auto a = FrameFromAscii(-2, 0, 2, 0, {});
    a->spans[0] = span{-2, 2, 0, {1, 40, 50, 2}};
    a->lastSpan = 0;
    struct Case {
        int32_t slots;
        std::vector<int16_t> want;
    };
    for (const Case& c : {Case{kAllSlots, {1, 40, 6, 2}}, Case{kShownSlots, {1, 0, 6, 2}}}) {
        SCOPED_TRACE(c.slots);
        auto b = std::make_unique<art>(*a);
        ArtToBuf(*b, pal, buf, 3);
        ASSERT_TRUE(BufToArt(*b, pal, buf, 3, c.slots));
        ASSERT_EQ(b->lastSpan, 1);
        EXPECT_EQ(std::vector<int16_t>(b->spans[0].pixels, b->spans[0].pixels + 4), c.want);
    }
}

// What the frame draws: the later span wins where two overlap, each pixel
// once, in reading order; only slots 16..96 count as high.
TEST(DrawnPixels, TheLaterSpanWinsAndHighSlotsAreCounted) {
    auto a = std::make_unique<art>();
    a->spans[0] = span{0, 4, 1, {9, 9, 9, 9}};
    a->spans[1] = span{1, 3, 1, {40, 0}};  // over slot 9: 40, then transparent
    a->spans[2] = span{-1, 2, 0, {16, 96, 97}};
    a->spans[3] = span{3, 4, 1, {15}};
    a->lastSpan = 3;
    const std::vector<DrawnPixel> drawn = DrawnPixels(*a);
    std::vector<std::string> got;
    for (const DrawnPixel& p : drawn) {
        got.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + "=" +
                      std::to_string(p.index));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"-1,0=16", "0,0=96", "1,0=97", "0,1=9", "1,1=40",
                                             "2,1=0", "3,1=15"}));
    EXPECT_EQ(CountHighSlotPixels(*a), 3);
    a->spans[1].pixels[0] = 2;  // the slot 40 pixel painted over
    EXPECT_EQ(CountHighSlotPixels(*a), 2);
}

TEST(GridToBuf, DrawsEveryArtMagRowAndColumnAboveTwo) {
    FrameBuffer b;
    b.Init(245, 206);
    artMag = 3;
    GridToBuf(b, defgrcol);
    for (int y = 0; y < 206; y++) {
        for (int x = 0; x < 245; x++) {
            bool line = x % 3 == 0 || y % 3 == 0;
            ASSERT_EQ(b.GetPixel(x, y), static_cast<int32_t>(line ? defgrcol : pcolor))
                << x << "," << y;
        }
    }
    // Below 3 no grid is drawn. Both points tested would lie on a line at either magnification.
    for (int mag : {1, 2}) {
        b.Clear();
        artMag = mag;
        GridToBuf(b, defgrcol);
        EXPECT_EQ(b.GetPixel(0, 0), 0xC8C8C8) << mag;
        EXPECT_EQ(b.GetPixel(2, 4), 0xC8C8C8) << mag;
    }
    b.Delete();
}

}  // namespace

// Tests of the pixel buffer: its fill, layout, edges, and its copies and magnification.
#include "gfx/framebuffer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/main.h"
#include "support/pix_fixtures.h"

namespace {

// A colour that differs at every pixel, so misplaced copies show.
uint32_t Pattern(int x, int y) {
    // The mask keeps the value within the 24 bits a pixel stores, so GetPixel can return it
    // unchanged. Down column 0 the sum first wraps at y = 161, where 16861369 becomes 84153.
    return static_cast<uint32_t>((x * 7919 + y * 104729) & 0xFFFFFF);
}

void FillPattern(FrameBuffer& buf) {
    for (int y = 0; y < buf.height; y++) {
        for (int x = 0; x < buf.width; x++) buf.SetPixel(x, y, Pattern(x, y));
    }
}

// The destructor releases the block even when a failed ASSERT leaves the test early.
struct OwnedBuffer {
    FrameBuffer buf;
    OwnedBuffer(int w, int h) { buf.Init(w, h); }
    ~OwnedBuffer() { buf.Delete(); }
};

TEST(FrameBuffer, NewBufferIsFilledWith200) {
    OwnedBuffer b(2, 2);
    EXPECT_EQ(b.buf.bytesPerPixel, 4);
    // Sixteen bytes are 2 x 2 pixels of 4 bytes, so the spare bytes are checked here too; GetPixel
    // does not return them. 200 is 0xC8, hence 0xC8C8C8 below.
    for (int i = 0; i < 16; i++) EXPECT_EQ(b.buf.data[i], 200) << "byte " << i;
    for (int y = 0; y < 2; y++) {
        for (int x = 0; x < 2; x++) EXPECT_EQ(b.buf.GetPixel(x, y), 0xC8C8C8);
    }
}

TEST(FrameBuffer, ScaledInitMultipliesBothSides) {
    FrameBuffer scaled;
    scaled.Init(245, 206, 3);
    EXPECT_EQ(scaled.width, 735);
    EXPECT_EQ(scaled.height, 618);
    scaled.Delete();
}

TEST(FrameBuffer, RowsAreStoredBottomUpInBlueGreenRedOrder) {
    const int w = 5, h = 3;
    OwnedBuffer b(w, h);
    b.buf.SetPixel(0, 0, 0xFF123456);  // bits above 23 are dropped
    // Row 0 is the last row in memory: (3 - 1) * 5 * 4 puts its first pixel at byte 40. Blue, the
    // first byte, comes from bits 16 to 23 of the colour value, and red from the lowest eight.
    const unsigned char* p = b.buf.data + ((h - 1) * w) * 4;
    EXPECT_EQ(p[0], 0x12);
    EXPECT_EQ(p[1], 0x34);
    EXPECT_EQ(p[2], 0x56);
    EXPECT_EQ(p[3], 200) << "the spare byte is never written";
    EXPECT_EQ(b.buf.GetPixel(0, 0), 0x123456);

    b.buf.SetPixel(4, 2, 0xABCDEF);  // bottom-right pixel opens the block
    // Row 2 of 3 is the first in memory, so column 4 starts at byte 16, and its low colour byte,
    // red, is at 18.
    EXPECT_EQ(b.buf.data[4 * 4 + 2], 0xEF);
    EXPECT_EQ(b.buf.GetPixel(4, 2), 0xABCDEF);
}

TEST(FrameBuffer, PointsOutsideAreIgnoredAndReadMinusOne) {
    const int w = 4, h = 3;
    OwnedBuffer b(w, h);
    unsigned char before[w * h * 4];
    std::memcpy(before, b.buf.data, sizeof before);
    // Each axis needs its own bounds check. Unchecked, (-1, 0) would give pixel index 2 * 4 - 1 =
    // 7, which is inside the block and belongs to (3, 1); the byte comparison below would show
    // such a write.
    const int outside[][2] = {{-1, 0}, {w, 0}, {0, h}, {0, -1}, {w, h}, {-5, -5}};
    for (const auto& pt : outside) {
        b.buf.SetPixel(pt[0], pt[1], 0x010203);
        EXPECT_EQ(b.buf.GetPixel(pt[0], pt[1]), -1) << pt[0] << "," << pt[1];
    }
    EXPECT_EQ(std::memcmp(before, b.buf.data, sizeof before), 0);
}

TEST(FrameBuffer, ClearRestoresTheFillAndDeleteLeavesNoPixels) {
    OwnedBuffer b(3, 2);
    FillPattern(b.buf);
    b.buf.Clear();
    for (int i = 0; i < 3 * 2 * 4; i++) EXPECT_EQ(b.buf.data[i], 200);
    // The destructor of b calls Delete once more, so Delete has to accept a buffer that is already
    // released.
    b.buf.Delete();
    EXPECT_EQ(b.buf.data, nullptr);
    EXPECT_EQ(b.buf.GetPixel(0, 0), -1);
    b.buf.SetPixel(0, 0, 1);  // must not touch the released block
}

TEST(FrameBuffer, InitAgainReplacesTheBlock) {
    OwnedBuffer b(3, 2);
    b.buf.SetPixel(0, 0, 0x010101);
    // Init runs here on a buffer that still holds a block. Pixel (0, 0) shows that the old colour
    // is not carried over, and (3, 4) lies outside the old 3 x 2 size.
    b.buf.Init(4, 5);
    EXPECT_EQ(b.buf.width, 4);
    EXPECT_EQ(b.buf.height, 5);
    EXPECT_EQ(b.buf.GetPixel(0, 0), 0xC8C8C8);
    EXPECT_EQ(b.buf.GetPixel(3, 4), 0xC8C8C8);
}

TEST(CopyBuf, CopiesTheTopLeftOverlapOnly) {
    OwnedBuffer big(735, 618);
    OwnedBuffer small(245, 206);
    FillPattern(big.buf);
    // Row 0 sits at memory row 617 in the large buffer and at 205 in the small one, so rows must
    // be matched by y; matching them from the start of the blocks would copy the bottom of the
    // picture.
    CopyBuf(big.buf, small.buf);
    for (int y = 0; y < 206; y++) {
        for (int x = 0; x < 245; x++)
            ASSERT_EQ(small.buf.GetPixel(x, y), Pattern(x, y)) << x << "," << y;
    }

    // The overlap is 3 columns by 2 rows, so columns 3 to 5 of the wide buffer keep their fill.
    OwnedBuffer wide(6, 2);
    OwnedBuffer tall(3, 4);
    FillPattern(tall.buf);
    CopyBuf(tall.buf, wide.buf);
    for (int y = 0; y < 2; y++) {
        for (int x = 0; x < 6; x++) {
            uint32_t want = x < 3 ? Pattern(x, y) : pcolor;
            EXPECT_EQ(static_cast<uint32_t>(wide.buf.GetPixel(x, y)), want) << x << "," << y;
        }
    }
}

TEST(MagBuf, ShrinksBySamplingTheTopLeftOfEachBlock) {
    OwnedBuffer src(9, 7);
    FillPattern(src.buf);
    OwnedBuffer dst(61, 85);
    // Seven rows at step 3 give samples at y = 0, 3 and 6, the last from a block only one row
    // high. The target is larger than the 3 x 3 result so that stray writes show.
    MagBuf(src.buf, 3, dst.buf, 1);
    for (int y = 0; y < 3; y++) {
        for (int x = 0; x < 3; x++) EXPECT_EQ(dst.buf.GetPixel(x, y), Pattern(3 * x, 3 * y));
    }
    EXPECT_EQ(dst.buf.GetPixel(3, 0), 0xC8C8C8) << "beyond the sampled columns";
    EXPECT_EQ(dst.buf.GetPixel(0, 3), 0xC8C8C8) << "beyond the sampled rows";
}

TEST(MagBuf, GrowsEachPixelIntoABlock) {
    OwnedBuffer src(3, 2);
    FillPattern(src.buf);
    OwnedBuffer dst(8, 7);  // the last block column overhangs and is cut
    // Three columns grow to 9 and lose the last one at width 8; two rows grow to 6, which leaves
    // row 6 with its fill.
    MagBuf(src.buf, 1, dst.buf, 3);
    for (int y = 0; y < 7; y++) {
        for (int x = 0; x < 8; x++) {
            uint32_t want = y < 6 ? Pattern(x / 3, y / 3) : pcolor;
            EXPECT_EQ(static_cast<uint32_t>(dst.buf.GetPixel(x, y)), want) << x << "," << y;
        }
    }
}

TEST(MagBuf, OddWidthTakesTheLastPartialBlock) {
    OwnedBuffer src(735, 2);
    FillPattern(src.buf);
    OwnedBuffer dst(400, 1);
    MagBuf(src.buf, 2, dst.buf, 1);
    // 735 columns make 367 full pairs and one single column, so the count rounds up to 368: target
    // column 367 samples source column 734, and 368 stays untouched.
    EXPECT_EQ(dst.buf.GetPixel(367, 0), Pattern(734, 0));
    EXPECT_EQ(dst.buf.GetPixel(368, 0), 0xC8C8C8);
}

TEST(ShiftBuf, MovesContentAndUncoversPcolor) {
    const Legend legend = {{'R', 0x0000F8}, {'G', 0x00F800}, {'B', 0xF80000}, {'W', 0xF8F8F8}};
    OwnedBuffer b(5, 3);
    DrawAscii(b.buf, 0, 0, {"RGBWR", "GG..B", "W.R.G"}, legend);

    struct Case {
        long dx, dy;
        std::vector<std::string> want;
    };
    // Positive dx moves right and positive dy moves down. With (1, -1), row 1 "GG..B" lands in row
    // 0 as ".GG..", its B pushed off the right edge. A shift of 9 exceeds the width and leaves
    // only the uncovered colour.
    const Case cases[] = {
        {0, 0, {"RGBWR", "GG..B", "W.R.G"}},  {3, 0, {"...RG", "...GG", "...W."}},
        {-2, 0, {"BWR..", "..B..", "R.G.."}}, {0, 1, {".....", "RGBWR", "GG..B"}},
        {1, -1, {".GG..", ".W.R.", "....."}}, {9, 0, {".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        // ShiftBuf works in place, so each case starts from a new copy of the picture.
        OwnedBuffer t(5, 3);
        CopyBuf(b.buf, t.buf);
        ShiftBuf(t.buf, c.dx, c.dy);
        EXPECT_EQ(ReadAscii(t.buf, 0, 0, 5, 3, legend), c.want) << c.dx << "," << c.dy;
    }
}

// Rows of the uncovered colour alone, and a row of another colour alone,
// among rows with pixels in them.
TEST(ShiftBuf, RowsOfOneColourMoveAsAnyOther) {
    const Legend legend = {{'R', 0x0000F8}, {'G', 0x00F800}, {'W', 0xF8F8F8}};
    OwnedBuffer b(5, 5);
    DrawAscii(b.buf, 0, 0, {".....", "R....", ".....", "WWWWW", "....G"}, legend);

    struct Case {
        long dx, dy;
        std::vector<std::string> want;
    };
    // A row of the uncovered colour must still overwrite the row it lands on: with (0, -1), row 2
    // moves to row 1 and has to erase the R there. With (0, 5) the shift equals the height, so no
    // row remains.
    const Case cases[] = {
        {0, 1, {".....", ".....", "R....", ".....", "WWWWW"}},
        {0, -1, {"R....", ".....", "WWWWW", "....G", "....."}},
        {2, 0, {".....", "..R..", ".....", "..WWW", "....."}},
        {-1, 1, {".....", ".....", ".....", ".....", "WWWW."}},
        {1, -2, {".....", ".WWWW", ".....", ".....", "....."}},
        {0, 5, {".....", ".....", ".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        OwnedBuffer t(5, 5);
        CopyBuf(b.buf, t.buf);
        ShiftBuf(t.buf, c.dx, c.dy);
        EXPECT_EQ(ReadAscii(t.buf, 0, 0, 5, 5, legend), c.want) << c.dx << "," << c.dy;
    }
}

}  // namespace

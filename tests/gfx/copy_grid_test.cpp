// Tests of the one-pass copy with grid lines.
// The paint pipeline's one-pass copy with grid lines must leave every byte
// of the target as CopyBuf followed by GridToBuf leaves it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/main.h"
#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"

namespace {

// Colours and spare bytes that differ from pixel to pixel.
void Scramble(FrameBuffer& buf, int seed) {
    // The arithmetic is unsigned and wraps, and the cast keeps bits 11 to 18 of the sum. Byte 0
    // becomes 19 for seed 1 and 39 for seed 2.
    for (int i = 0; i < buf.width * buf.height * 4; i++) {
        buf.data[i] = static_cast<unsigned char>((i * 2654435761u + seed * 40503u) >> 11);
    }
}

std::vector<unsigned char> BytesOf(const FrameBuffer& buf) {
    return std::vector<unsigned char>(buf.data, buf.data + buf.width * buf.height * 4);
}

struct Shape {
    const char* name;
    int sw, sh;  // source
    int tw, th;  // target
};

// A width of 31 ends in a partial cell at every step from 2 to 8; at 3, column 30 is both the last
// column and a grid line. Where the source is smaller than the target, only grid lines may change
// the pixels beyond it.
const Shape kShapes[] = {
    {"SameSize", 245, 206, 245, 206},
    {"CanvasOfTheEditingBuffer", 735, 618, 245, 206},
    {"SourceSmaller", 20, 11, 37, 29},
    {"SourceWiderButShorter", 50, 5, 23, 19},
    {"WidthNoMultipleOfStep", 31, 7, 31, 7},
    {"OnePixel", 1, 1, 1, 1},
    {"EmptySource", 0, 0, 13, 9},
};

}  // namespace

TEST(CopyGridBuf, MatchesCopyBufThenGridToBuf) {
    for (const Shape& s : kShapes) {
        for (int mag = 1; mag <= 8; mag++) {
            // GridToBuf takes its spacing from this global, while CopyGridBuf gets it as an
            // argument, so it has to be set before either runs. At 1 and 2 GridToBuf draws no
            // lines.
            artMag = mag;
            FrameBuffer source, oneWay, otherWay;
            source.Init(s.sw, s.sh);
            oneWay.Init(s.tw, s.th);
            otherWay.Init(s.tw, s.th);
            if (source.data != nullptr) Scramble(source, 1);
            // One seed for both targets makes them equal beforehand, so bytes that neither path
            // writes still compare equal.
            Scramble(oneWay, 2);
            Scramble(otherWay, 2);
            const std::vector<unsigned char> sourceBefore =
                source.data != nullptr ? BytesOf(source) : std::vector<unsigned char>();

            CopyBuf(source, oneWay);
            GridToBuf(oneWay, defgrcol);
            CopyGridBuf(source, otherWay, defgrcol, artMag);
            std::string where = std::string(s.name) + " at magnification " + std::to_string(mag);
            EXPECT_TRUE(BytesOf(otherWay) == BytesOf(oneWay)) << where;
            if (source.data != nullptr) {
                EXPECT_TRUE(BytesOf(source) == sourceBefore) << where;
            }
            source.Delete();
            oneWay.Delete();
            otherWay.Delete();
        }
    }
}

TEST(CopyGridBuf, EmptyTargetIsLeftAlone) {
    artMag = 3;
    FrameBuffer source, target;
    source.Init(12, 12);
    // The target never had Init, so the call must cope with a null block and not allocate one.
    CopyGridBuf(source, target, defgrcol, artMag);
    EXPECT_EQ(target.data, nullptr);
    source.Delete();
}

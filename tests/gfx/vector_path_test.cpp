// The paint pipeline's loops are built plain and wide; on every path this
// processor has, each must leave every byte of its target, spare bytes
// included, as the same work done pixel by pixel through SetPixel leaves it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main.h"
#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "support/vector_paths.h"

namespace {

struct OwnedBuffer {
    FrameBuffer buf;
    OwnedBuffer(int w, int h) { buf.Init(w, h); }
    ~OwnedBuffer() { buf.Delete(); }
};

// Colours and spare bytes that differ from pixel to pixel.
void Scramble(FrameBuffer& buf, unsigned seed) {
    for (int i = 0; i < buf.width * buf.height * 4; i++) {
        buf.data[i] = static_cast<unsigned char>((i * 2654435761u + seed * 40503u) >> 13);
    }
}

std::vector<unsigned char> BytesOf(const FrameBuffer& buf) {
    return std::vector<unsigned char>(buf.data, buf.data + buf.width * buf.height * 4);
}

// The described operations, pixel by pixel.
void CopyByPixel(const FrameBuffer& from, FrameBuffer& to, int left = 0, int top = 0) {
    for (int y = 0; y + top < from.height && y < to.height; y++) {
        for (int x = 0; x + left < from.width && x < to.width; x++) {
            to.SetPixel(x, y, static_cast<uint32_t>(from.GetPixel(x + left, y + top)));
        }
    }
}

void GridByPixel(FrameBuffer& to) {
    if (artMag <= 2) return;
    for (int y = 0; y < to.height; y++) {
        for (int x = 0; x < to.width; x++) {
            if (y % artMag == 0 || x % artMag == 0) to.SetPixel(x, y, defgrcol);
        }
    }
}

void SampleByPixel(const FrameBuffer& from, int a, FrameBuffer& to) {
    for (int i = 0; i * a < from.height; i++) {
        for (int j = 0; j * a < from.width; j++) {
            to.SetPixel(j, i, static_cast<uint32_t>(from.GetPixel(j * a, i * a)));
        }
    }
}

struct Shape {
    const char* name;
    int sw, sh;  // source
    int tw, th;  // target
};

// Widths on both sides of the loops' runs of 8 and 16 pixels.
const Shape kShapes[] = {
    {"CanvasOfTheEditingBuffer", 735, 618, 245, 206},
    {"PreviewOfTheEditingBuffer", 735, 618, 61, 85},
    {"SameSize", 245, 206, 245, 206},
    {"SevenWide", 7, 5, 7, 5},
    {"EightWide", 8, 3, 8, 3},
    {"NineWide", 9, 4, 9, 4},
    {"SeventeenWide", 17, 6, 17, 6},
    {"SourceNarrower", 15, 9, 33, 7},
    {"TargetNarrower", 40, 3, 23, 8},
    {"OnePixel", 1, 1, 1, 1},
};

using Operation = std::function<void(FrameBuffer& from, FrameBuffer& to)>;

struct Case {
    std::string name;
    Operation run, byPixel;
};

// A scrolled canvas copies from a whole art pixel right of and below the
// buffer's corner.
std::vector<Case> CasesAt(int mag) {
    const int left = 5 * mag, top = 2 * mag;
    return {
        {"CopyBuf", [](FrameBuffer& f, FrameBuffer& t) { CopyBuf(f, t); },
         [](FrameBuffer& f, FrameBuffer& t) { CopyByPixel(f, t); }},
        {"CopyGridBuf", [](FrameBuffer& f, FrameBuffer& t) { CopyGridBuf(f, t, defgrcol); },
         [](FrameBuffer& f, FrameBuffer& t) {
             CopyByPixel(f, t);
             GridByPixel(t);
         }},
        {"CopyBufAt", [=](FrameBuffer& f, FrameBuffer& t) { CopyBufAt(f, left, top, t); },
         [=](FrameBuffer& f, FrameBuffer& t) { CopyByPixel(f, t, left, top); }},
        {"CopyGridBufAt",
         [=](FrameBuffer& f, FrameBuffer& t) { CopyGridBufAt(f, left, top, t, defgrcol); },
         [=](FrameBuffer& f, FrameBuffer& t) {
             CopyByPixel(f, t, left, top);
             GridByPixel(t);
         }},
        {"MagBuf to 1:1", [mag](FrameBuffer& f, FrameBuffer& t) { MagBuf(f, mag, t, 1); },
         [mag](FrameBuffer& f, FrameBuffer& t) { SampleByPixel(f, mag, t); }},
    };
}

}  // namespace

TEST(VectorPath, PixelLoopsMatchTheWorkDonePixelByPixel) {
    const int savedMag = artMag;
    for (VectorPath path : PathsOfThisMachine()) {
        OnPath on(path);
        for (const Shape& s : kShapes) {
            for (int mag = 1; mag <= 8; mag++) {
                artMag = mag;
                for (const Case& c : CasesAt(mag)) {
                    OwnedBuffer source(s.sw, s.sh), target(s.tw, s.th), expected(s.tw, s.th);
                    Scramble(source.buf, 1);
                    Scramble(target.buf, 2);
                    Scramble(expected.buf, 2);
                    c.byPixel(source.buf, expected.buf);
                    c.run(source.buf, target.buf);
                    EXPECT_TRUE(BytesOf(target.buf) == BytesOf(expected.buf))
                        << c.name << ", " << s.name << ", magnification " << mag << ", "
                        << PathName(path) << " path";
                }
            }
        }
    }
    artMag = savedMag;
}

TEST(VectorPath, WideIsChosenWhereTheProcessorHasIt) {
    if (!WidePathSupported()) {
        EXPECT_EQ(ActiveVectorPath(), VectorPath::Plain);
        EXPECT_FALSE(UseVectorPath(VectorPath::Wide));
        EXPECT_EQ(ActiveVectorPath(), VectorPath::Plain);
        GTEST_SKIP() << "this processor has no wide path";
    }
    EXPECT_EQ(ActiveVectorPath(), VectorPath::Wide);
}

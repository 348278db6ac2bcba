// Tests of the paint pipeline's plain and wide loops.
// The canvas's copies are built plain and wide; on every path this processor
// has, each of the paint pipeline's loops must leave every byte of its
// target, spare bytes included, as the same work done pixel by pixel
// through SetPixel leaves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/main.h"
#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "support/vector_paths.h"

namespace {

// Runs each paint loop on scrambled buffers and compares the whole target, byte for byte, with a
// reference. The first test gets its reference from plain SetPixel loops; the second takes it from
// the whole-buffer operation and checks the partial ones against that. Both walk every path,
// shape, magnification from 1 to 8 and case, with fresh buffers for each comparison. The global
// artMag must be set before a case runs, because the grid lambdas read it when called, and it is
// put back at the end.
struct OwnedBuffer {
    FrameBuffer buf;
    OwnedBuffer(int w, int h) { buf.Init(w, h); }
    ~OwnedBuffer() { buf.Delete(); }
};

// Colours and spare bytes that differ from pixel to pixel.
void Scramble(FrameBuffer& buf, unsigned seed) {
    // The product is unsigned and wraps, so a seed always gives the same bytes. Two buffers of one
    // size and seed start out identical.
    for (int i = 0; i < buf.width * buf.height * 4; i++) {
        buf.data[i] = static_cast<unsigned char>((i * 2654435761u + seed * 40503u) >> 13);
    }
}

std::vector<unsigned char> BytesOf(const FrameBuffer& buf) {
    return std::vector<unsigned char>(buf.data, buf.data + buf.width * buf.height * 4);
}

// The described operations, pixel by pixel.
void CopyByPixel(const FrameBuffer& from, FrameBuffer& to, int left = 0, int top = 0) {
    // Stops where either buffer ends. At magnification 1 the scrolled copy of the 7 x 5 shape
    // starts at (5, 2) and fills just 2 x 3 pixels; at magnification 2 it starts at column 10,
    // past the source, and leaves the target as it was.
    for (int y = 0; y + top < from.height && y < to.height; y++) {
        for (int x = 0; x + left < from.width && x < to.width; x++) {
            to.SetPixel(x, y, static_cast<uint32_t>(from.GetPixel(x + left, y + top)));
        }
    }
}

void GridByPixel(FrameBuffer& to) {
    // Magnifications 1 and 2 get no grid. From 3 on, the lines lie on multiples of artMag counted
    // from the target's corner: columns 0, 3, 6 and so on at 3.
    if (artMag <= 2) return;
    for (int y = 0; y < to.height; y++) {
        for (int x = 0; x < to.width; x++) {
            if (y % artMag == 0 || x % artMag == 0) to.SetPixel(x, y, defgrcol);
        }
    }
}

void SampleByPixel(const FrameBuffer& from, int a, FrameBuffer& to) {
    // Takes the top left pixel of each a x a block, a cut-off last block included: 7 columns at a
    // = 3 are sampled at 0, 3 and 6. The bounds are the source's alone, so a source 735 wide at a
    // = 1 hands SetPixel columns up to 734 even for a narrower target.
    for (int i = 0; i * a < from.height; i++) {
        for (int j = 0; j * a < from.width; j++) {
            to.SetPixel(j, i, static_cast<uint32_t>(from.GetPixel(j * a, i * a)));
        }
    }
}

// The two sizes are independent, so either buffer can end first, and differently in each
// direction: TargetNarrower goes from 40 to 23 columns but from 3 to 8 rows.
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
    // Both take the same source; run is the loop under test and byPixel makes the reference.
    Operation run, byPixel;
};

// A scrolled canvas copies from a whole art pixel right of and below the
// buffer's corner.
std::vector<Case> CasesAt(int mag) {
    // Whole multiples of the magnification keep the grid on art pixel borders: at 3 the copy
    // starts at column 15, row 6. The lambdas hold these by value because they outlive this call.
    const int left = 5 * mag, top = 2 * mag;
    return {
        {"CopyBuf", [](FrameBuffer& f, FrameBuffer& t) { CopyBuf(f, t); },
         [](FrameBuffer& f, FrameBuffer& t) { CopyByPixel(f, t); }},
        {"CopyGridBuf", [](FrameBuffer& f, FrameBuffer& t) { CopyGridBuf(f, t, defgrcol, artMag); },
         [](FrameBuffer& f, FrameBuffer& t) {
             CopyByPixel(f, t);
             GridByPixel(t);
         }},
        {"CopyBufAt", [=](FrameBuffer& f, FrameBuffer& t) { CopyBufAt(f, left, top, t); },
         [=](FrameBuffer& f, FrameBuffer& t) { CopyByPixel(f, t, left, top); }},
        {"CopyGridBufAt",
         [=](FrameBuffer& f, FrameBuffer& t) { CopyGridBufAt(f, left, top, t, defgrcol, artMag); },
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
                // The offsets come from mag and the grid from artMag, so the two must agree.
                artMag = mag;
                for (const Case& c : CasesAt(mag)) {
                    OwnedBuffer source(s.sw, s.sh), target(s.tw, s.th), expected(s.tw, s.th);
                    Scramble(source.buf, 1);
                    Scramble(target.buf, 2);
                    // Same seed as the target: pixels the operation must not touch then compare
                    // equal, and a stray write shows up.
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

namespace {

// Makes a rectangle from the target's size, in the order left, top, right, bottom. Right and
// bottom are exclusive.
struct Part {
    const char* name;
    PixelRect (*of)(int w, int h);
};

const Part kParts[] = {
    {"Whole",
     [](int w, int h) {
         return PixelRect{0, 0, w, h};
     }},
    {"OneBlock",
     [](int, int) {
         // At magnification 3 this is exactly one art pixel, columns 3 to 5 and rows 6 to 8; at
         // other magnifications it need not meet the block borders.
         return PixelRect{3, 6, 6, 9};
     }},
    {"OddPlaceAndSize",
     [](int, int) {
         // Nine columns from an odd start: a run of 8 and one pixel more.
         return PixelRect{5, 2, 14, 7};
     }},
    {"OverTheTopLeft",
     [](int, int) {
         return PixelRect{-4, -3, 5, 4};
     }},
    {"OverTheBottomRight",
     [](int w, int h) {
         // Leaves a 3 x 2 corner inside. On the 1 x 1 shape left and top turn negative, and the
         // part covers the pixel from all sides.
         return PixelRect{w - 3, h - 2, w + 5, h + 5};
     }},
    {"OnePixel",
     [](int w, int h) {
         return PixelRect{w / 2, h / 2, w / 2 + 1, h / 2 + 1};
     }},
    {"Empty",
     [](int, int) {
         return PixelRect{4, 4, 4, 9};
     }},
    {"Beside",
     [](int w, int) {
         return PixelRect{w + 1, 0, w + 9, 3};
     }},
};

using PartOperation = std::function<void(FrameBuffer& from, FrameBuffer& to, PixelRect part)>;

// The reference is the whole operation, which the first test has its own check for.
struct PartCase {
    std::string name;
    Operation whole;
    PartOperation part;
};

// From the buffer's corner and, as a scrolled canvas, from a whole art
// pixel right of and below it.
std::vector<PartCase> PartCasesAt(int mag) {
    const int left = 5 * mag, top = 2 * mag;
    return {
        {"CopyBufPart", [](FrameBuffer& f, FrameBuffer& t) { CopyBuf(f, t); },
         [](FrameBuffer& f, FrameBuffer& t, PixelRect p) { CopyBufPart(f, 0, 0, t, p); }},
        {"CopyBufPart scrolled",
         [=](FrameBuffer& f, FrameBuffer& t) { CopyBufAt(f, left, top, t); },
         [=](FrameBuffer& f, FrameBuffer& t, PixelRect p) { CopyBufPart(f, left, top, t, p); }},
        {"CopyGridBufPart",
         [](FrameBuffer& f, FrameBuffer& t) { CopyGridBuf(f, t, defgrcol, artMag); },
         [](FrameBuffer& f, FrameBuffer& t, PixelRect p) {
             // The grid must stay aligned to the target's corner, not to the part's: for a part
             // from column 5 at magnification 3 the first vertical line is at column 6.
             CopyGridBufPart(f, 0, 0, t, defgrcol, artMag, p);
         }},
        {"CopyGridBufPart scrolled",
         [=](FrameBuffer& f, FrameBuffer& t) { CopyGridBufAt(f, left, top, t, defgrcol, artMag); },
         [=](FrameBuffer& f, FrameBuffer& t, PixelRect p) {
             CopyGridBufPart(f, left, top, t, defgrcol, artMag, p);
         }},
        {"ShrinkBufPart", [mag](FrameBuffer& f, FrameBuffer& t) { MagBuf(f, mag, t, 1); },
         [mag](FrameBuffer& f, FrameBuffer& t, PixelRect p) { ShrinkBufPart(f, mag, t, p); }},
    };
}

// The target's bytes with the pixels inside part taken from done.
std::vector<unsigned char> InsideFrom(const FrameBuffer& before, const FrameBuffer& done,
                                      PixelRect part) {
    std::vector<unsigned char> bytes = BytesOf(before);
    // Clamping to the buffer makes empty and outside parts run no step, so the bytes of before
    // come back unchanged. Both buffers must have the same size.
    for (int y = std::max(part.top, 0); y < std::min(part.bottom, before.height); y++) {
        for (int x = std::max(part.left, 0); x < std::min(part.right, before.width); x++) {
            // Rows are stored bottom row first. In a 7 x 5 buffer, pixel (5, 2) is at ((5 - 1 - 2)
            // * 7 + 5) * 4 = 76.
            const size_t at = (size_t(before.height - 1 - y) * before.width + x) * 4;
            for (int k = 0; k < 4; k++) bytes[at + k] = done.data[at + k];
        }
    }
    return bytes;
}

}  // namespace

// A partial repaint recomposes only the invalid part of the canvas and the
// preview: inside it the bytes must be those of the whole operation, and
// outside it nothing may change.
TEST(VectorPath, PartsMatchTheWholeInsideAndLeaveTheRestAlone) {
    const int savedMag = artMag;
    for (VectorPath path : PathsOfThisMachine()) {
        OnPath on(path);
        for (const Shape& s : kShapes) {
            for (int mag = 1; mag <= 8; mag++) {
                artMag = mag;
                for (const PartCase& c : PartCasesAt(mag)) {
                    for (const Part& p : kParts) {
                        const PixelRect part = p.of(s.tw, s.th);
                        OwnedBuffer source(s.sw, s.sh), target(s.tw, s.th), whole(s.tw, s.th);
                        Scramble(source.buf, 1);
                        Scramble(target.buf, 2);
                        Scramble(whole.buf, 2);
                        c.whole(source.buf, whole.buf);
                        // Has to be built before the partial call, which changes the target it
                        // copies from.
                        const std::vector<unsigned char> expected =
                            InsideFrom(target.buf, whole.buf, part);
                        c.part(source.buf, target.buf, part);
                        EXPECT_TRUE(BytesOf(target.buf) == expected)
                            << c.name << ", part " << p.name << ", " << s.name << ", magnification "
                            << mag << ", " << PathName(path) << " path";
                    }
                }
            }
        }
    }
    artMag = savedMag;
}

// Reads the path in force without choosing one first, so a path left selected by an earlier test
// would change the outcome. Where there is no wide path, asking for it must fail and leave the
// plain one active.
TEST(VectorPath, WideIsChosenWhereTheProcessorHasIt) {
    if (!WidePathSupported()) {
        EXPECT_EQ(ActiveVectorPath(), VectorPath::Plain);
        EXPECT_FALSE(UseVectorPath(VectorPath::Wide));
        EXPECT_EQ(ActiveVectorPath(), VectorPath::Plain);
        GTEST_SKIP() << "this processor has no wide path";
    }
    EXPECT_EQ(ActiveVectorPath(), VectorPath::Wide);
}

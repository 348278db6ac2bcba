// Tests of saving a frame without an edit: every pixel and the box read back as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gfx/art-buf.h"
#include "open_image.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_art.h"
#include "rom/rom_open.h"
#include "support/pix_fixtures.h"

namespace {

// What a frame shows: the index drawn last at each art pixel, without the
// transparent ones.
using Shown = std::map<std::pair<int32_t, int32_t>, int16_t>;

Shown ShownPixels(const art& a) {
    Shown shown;
    for (const DrawnPixel& p : DrawnPixels(a)) {
        if (p.index != 0) shown[{p.x, p.y}] = p.index;
    }
    return shown;
}

// A span of the pixels from x0 on, on row y.
struct StoredSpan {
    int x0, y;
    std::vector<uint8_t> pixels;
};

// The bytes of a stored frame, laid out by hand.
std::vector<uint8_t> FrameBytes(int left, int right, int top, int bottom,
                                const std::vector<StoredSpan>& spans) {
    std::vector<uint8_t> out = {uint8_t(left >> 8),  uint8_t(left),
                                uint8_t(right >> 8), uint8_t(right),
                                uint8_t(top),        0,
                                uint8_t(bottom),     0};
    for (const StoredSpan& s : spans) {
        const int x1 = s.x0 + static_cast<int>(s.pixels.size());
        out.insert(out.end(), {uint8_t(s.x0), uint8_t(x1), uint8_t(s.y), 0});
        out.insert(out.end(), s.pixels.begin(), s.pixels.end());
    }
    out.insert(out.end(), {0, 0});
    return out;
}

// A save's alignment may widen an odd edge of the box by one, nothing more.
void ExpectSameOrAlignedBox(const art& saved, const art& read) {
    EXPECT_TRUE(saved.left == read.left || (read.left % 2 != 0 && saved.left == read.left - 1))
        << "left " << read.left << " became " << saved.left;
    EXPECT_TRUE(saved.right == read.right || (read.right % 2 != 0 && saved.right == read.right + 1))
        << "right " << read.right << " became " << saved.right;
    EXPECT_EQ(saved.top, read.top);
    EXPECT_EQ(saved.bottom, read.bottom);
}

class UnchangedSave : public RomTest {
protected:
    FrameBuffer buf;
    std::unique_ptr<art> read = std::make_unique<art>();
    std::unique_ptr<art> edited = std::make_unique<art>();
    std::unique_ptr<art> saved = std::make_unique<art>();

    void SetUp() override { buf.Init(735, 618, 3); }
    void TearDown() override {
        buf.Delete();
        RomTest::TearDown();
    }

    // Renders the frame at offset, zooms through mags (each a capture and a
    // render), and leaves it drawn at the last one.
    void ReadAndZoom(int32_t offset, palette& pal, const std::vector<int>& mags) {
        InitArt(*read, offset);
        *edited = *read;
        ArtToBuf(*edited, pal, buf, mags.front());
        for (size_t i = 1; i < mags.size(); i++) {
            ASSERT_TRUE(BufToArt(*edited, pal, buf, mags[i - 1]));
            ArtToBuf(*edited, pal, buf, mags[i]);
        }
    }

    // Captures as the save does, writes at scratch and reads it back.
    void SaveAt(int32_t scratch, palette& pal, int mag) {
        ASSERT_TRUE(BufToArt(*edited, pal, buf, mag));
        DropCaptureTail(*edited);
        ASSERT_EQ(CheckArtStorable(*edited), nullptr);
        ASSERT_TRUE(WriteArt(*edited, scratch).ok);
        InitArt(*saved, scratch);
    }
};

}  // namespace

// Boxes of every sign and parity, spans starting and ending on odd and even
// x, pixels inside the box and away from its edges.
TEST_F(UnchangedSave, FramesOfEveryBoxReadBackIdenticalAfterZooms) {
    struct Case {
        int left, right, top, bottom;
        std::vector<StoredSpan> spans;
    };
    const std::vector<Case> cases = {
        {-7, 9, -3, 4, {{-7, -3, {1, 2, 3}}, {-1, 0, {4, 5, 6, 7, 8}}, {2, 4, {9}}}},
        {-6, 6, -2, 1, {{-5, -2, {1, 2, 3}}, {0, -1, {4, 5}}, {3, 1, {6}}}},
        {-1, 3, 0, 0, {{-1, 0, {7}}, {1, 0, {8, 9}}}},
        {0, 7, 0, 5, {{1, 0, {1}}, {3, 2, {2, 3, 4}}, {0, 5, {5, 6, 7, 8, 9, 10, 11}}}},
        {1, 8, 1, 6, {{1, 1, {1, 2, 3}}, {5, 3, {4, 5, 6}}, {2, 6, {7}}}},
        {2, 10, -4, 3, {{3, -4, {1, 2}}, {7, 3, {3, 4, 5}}}},
        {5, 20, 2, 9, {{9, 4, {12, 13, 14}}, {15, 9, {15}}}},
        {-4, 4, -5, -1, {{-3, -3, {1, 2, 3, 4, 5, 6}}, {-4, -1, {7}}}},
        // Two spans on one row, one over the other.
        {-2, 6, 0, 2, {{-2, 1, {1, 2, 3, 4, 5}}, {0, 1, {9, 10}}, {5, 1, {11}}}},
    };
    const std::vector<std::vector<int>> zooms = {{3}, {3, 8, 1, 3}, {1, 2}, {5, 4, 6}};
    palette pal = MakePalette(kTestSlots);
    RomImage image = MakeRomImage(0x1000, 0x11);
    for (size_t i = 0; i < cases.size(); i++) {
        const Case& c = cases[i];
        SetBytes(image, 0x400 + i * 0x100, FrameBytes(c.left, c.right, c.top, c.bottom, c.spans));
    }
    Open(image);
    for (size_t i = 0; i < cases.size(); i++) {
        for (const std::vector<int>& mags : zooms) {
            SCOPED_TRACE(testing::Message() << "frame " << i << " after " << mags.size()
                                            << " magnifications, last " << mags.back());
            ReadAndZoom(static_cast<int32_t>(0x400 + i * 0x100), pal, mags);
            SaveAt(0xC00, pal, mags.back());
            EXPECT_EQ(ShownPixels(*saved), ShownPixels(*read));
            ExpectSameOrAlignedBox(*saved, *read);
        }
    }
}

// Painting, painting over and erasing change those pixels and no other,
// on a frame whose box lies right of and below the origin.
TEST_F(UnchangedSave, AnEditChangesExactlyThePixelsPainted) {
    palette pal = MakePalette(kTestSlots);
    RomImage image = MakeRomImage(0x1000, 0x11);
    SetBytes(image, 0x400, FrameBytes(3, 9, 1, 4, {{3, 1, {1, 2, 3}}, {5, 4, {4, 5, 6, 7}}}));
    Open(image);
    for (int mag : {1, 3, 8}) {
        SCOPED_TRACE(testing::Message() << "mag " << mag);
        ReadAndZoom(0x400, pal, {mag});
        Shown want = ShownPixels(*read);
        // Art pixel (x, y) of this frame sits at art-column 3 + x, art-row 1 + y.
        DrawArtPixel(buf, 3 + 4, 1 + 1, c32to256(pal.colors[9]), mag);  // over slot 2
        want[{4, 1}] = 9;
        DrawArtPixel(buf, 3 + 8, 1 + 4, pcolor, mag);  // erased
        want.erase({8, 4});
        DrawArtPixel(buf, 3 + 11, 1 + 6, c32to256(pal.colors[12]), mag);  // outside the box
        want[{11, 6}] = 12;
        SaveAt(0xC00, pal, mag);
        EXPECT_EQ(ShownPixels(*saved), want);
        EXPECT_EQ(saved->left, 2) << "the odd left edge widened, the pixels not moved";
        EXPECT_EQ(saved->top, 1);
        EXPECT_EQ(saved->right, 12);
        EXPECT_EQ(saved->bottom, 6);
    }
}

#if defined(QUILLOX_DEMO_ROM_TOOL)

// Every distinct frame of the demo image, drawn as the window draws it
// after a zoom and saved without an edit, reads back as it was read.
TEST_F(UnchangedSave, EveryDemoFrameReadsBackIdentical) {
    const std::string command =
        std::string("\"") + QUILLOX_DEMO_ROM_TOOL + "\" \"" + file.path + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(OpenRom(file.path.c_str()));
    const int32_t scratch = lof();
    std::set<int32_t> seen;
    for (int g = 0; g < 80; g++) {
        for (int e = 0; e < 500 && (e == 0 || pointers[g].entries[e] != 0); e++) {
            const int32_t offset = pointers[g].entries[e];
            if (!seen.insert(offset).second) continue;
            SCOPED_TRACE(testing::Message()
                         << "group " << g << " frame " << e << " at 0x" << std::hex << offset);
            ReadAndZoom(offset, palettes[g], {3, 4, 2, 3});
            SaveAt(scratch, palettes[g], 3);
            EXPECT_EQ(ShownPixels(*saved), ShownPixels(*read));
            ExpectSameOrAlignedBox(*saved, *read);
        }
    }
    EXPECT_GT(seen.size(), 300u);
}

#endif

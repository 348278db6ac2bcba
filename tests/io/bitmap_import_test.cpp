// Tests of the BMP import: placement, portions, refusals and the palette flag.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/main.h"
#include "io/export.h"
#include "io/import.h"
#include "support/pix_fixtures.h"

namespace {

// Builds BMP files in memory, writes them to a scratch folder, imports them with BitmapToBuf and
// reads the buffer back as text, one character per pixel. The fixture's buffer, palette and path
// are new for each test, and the global artMag starts at 1 so that a picture pixel is one buffer
// pixel. An import can change both buffer and palette, so tests that loop over cases reset what
// the next case relies on. In the text a digit or letter is a palette slot, '.' a cleared pixel
// and 'x' another colour.
const std::vector<int16_t>& kSlots = kTestSlots;

// A file and the area to import from it.
struct FileCase {
    const char* name;
    Bytes file;
    // Rows come before columns, and bottom and right are exclusive. kBitmapWholePicture as bottom
    // asks for the whole picture, with right left at 0.
    int32_t top, left, bottom, right;
};

class BitmapImport : public testing::Test {
protected:
    void SetUp() override {
        buf.Init(245, 206, 3);
        dir = ScratchDir();
        path = dir + "in.bmp";
        artMag = 1;
    }
    void TearDown() override { buf.Delete(); }
    // Picture rows as ASCII over the slot colours (top row first).
    BmpPicture Picture(const std::vector<std::string>& rows) {
        BmpPicture picture;
        // The legend is made from the palette as it is now, so a test that changes pal also
        // changes what the characters stand for.
        picture.rows = AsciiColors(rows, SlotLegend(pal));
        return picture;
    }
    IoResult Import(const BmpPicture& picture, int32_t flags = 0, int32_t top = 0, int32_t left = 0,
                    int32_t bottom = kBitmapWholePicture, int32_t right = 0) {
        // Overwrites the same file on each call, so a test can import several pictures in turn.
        WriteBytes(path, BuildBmp(picture));
        return BitmapToBuf(path.c_str(), buf, pal, flags, top, left, bottom, right);
    }
    std::vector<std::string> Shown(int w, int h) {
        return ReadAscii(buf, 0, 0, w, h, SlotLegend(pal));
    }
    void FillBuffer(uint32_t color) {
        for (int y = 0; y < buf.height; y++) {
            for (int x = 0; x < buf.width; x++) buf.SetPixel(x, y, color);
        }
    }
    FrameBuffer buf;
    palette pal = MakePalette(kSlots);
    std::string dir;
    std::string path;
};

TEST_F(BitmapImport, DrawsMagnifiedAtTheTopLeftAndKeepsTheRest) {
    // Each picture pixel becomes a 3 x 3 block, so 2 x 2 pixels cover 6 x 6. The seventh row and
    // column read back must still show the fill.
    artMag = 3;
    FillBuffer(0x123456);
    IoResult r = Import(Picture({"12", "34"}));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(Shown(7, 7), (std::vector<std::string>{"111222x", "111222x", "111222x", "333444x",
                                                     "333444x", "333444x", "xxxxxxx"}));
}

TEST_F(BitmapImport, OddWidthsSkipTheirPadBytes) {
    // Widths 1 to 5 have 1, 2, 3, 0 and 1 pad bytes. With several rows, a wrong pad count would
    // shift the colours of the rows read later.
    const std::vector<std::string> pictures[] = {
        {"1", "2", "3"},          {"12", "34", "56"},          {"123", "456", "789"},
        {"1234", "5678", "9abc"}, {"12345", "6789a", "bcdef"},
    };
    for (const auto& rows : pictures) {
        SCOPED_TRACE("width " + std::to_string(rows[0].size()));
        buf.Clear();
        ASSERT_TRUE(Import(Picture(rows)).ok);
        std::vector<std::string> want = rows;
        // One more column and row are expected empty, to catch drawing past the picture.
        for (std::string& r : want) r += '.';
        want.push_back(std::string(rows[0].size() + 1, '.'));
        EXPECT_EQ(Shown(static_cast<int>(rows[0].size()) + 1, 4), want);
    }
}

const std::vector<std::string> kSixByFour = {"123456", "789abc", "def123", "456789"};

TEST_F(BitmapImport, PortionDrawsItsRowsAndColumnsFromTheTopLeft) {
    // Rows 1 and 2, columns 2 to 4: "789abc" gives "9ab" and "def123" gives "f12". They land at
    // the buffer's corner, not at their place in the picture.
    ASSERT_TRUE(Import(Picture(kSixByFour), 0, 1, 2, 3, 5).ok);
    EXPECT_EQ(Shown(4, 3), (std::vector<std::string>{"9ab.", "f12.", "...."}));
}

TEST_F(BitmapImport, TopDownFilesAndDataOffsetsReadTheSamePicture) {
    BmpPicture topDown = Picture(kSixByFour);
    topDown.topDown = true;
    BmpPicture gap = Picture(kSixByFour);
    gap.gap = 10;
    for (const BmpPicture& picture : {topDown, gap}) {
        buf.Clear();
        ASSERT_TRUE(Import(picture).ok);
        EXPECT_EQ(Shown(6, 4), kSixByFour);
        buf.Clear();
        // A portion's rows count from the top of the picture, whichever row the file stores first.
        ASSERT_TRUE(Import(picture, 0, 1, 2, 3, 5).ok);
        EXPECT_EQ(Shown(3, 2), (std::vector<std::string>{"9ab", "f12"}));
    }
}

TEST_F(BitmapImport, PortionReachingOutsideIsClippedToThePicture) {
    // The part outside is dropped before placing, so picture pixel (0, 0) still lands at the
    // buffer's corner instead of two columns in.
    ASSERT_TRUE(Import(Picture(kSixByFour), 0, -1, -2, 100, 100).ok);
    EXPECT_EQ(Shown(7, 5),
              (std::vector<std::string>{"123456.", "789abc.", "def123.", "456789.", "......."}));
    buf.Clear();
    // Rows 2 and 3, columns 4 and 5 remain.
    ASSERT_TRUE(Import(Picture(kSixByFour), 0, 2, 4, 9, 9).ok);
    EXPECT_EQ(Shown(3, 3), (std::vector<std::string>{"23.", "89.", "..."}));
}

TEST_F(BitmapImport, RefusalsDrawNothingAndKeepThePalette) {
    auto picture = [&](int w, int h) {
        BmpPicture s;
        s.rows.assign(h, std::vector<uint32_t>(w, c32to256(kSlots[0])));
        return BuildBmp(s);
    };
    auto manyColours = [&](int count) {
        BmpPicture s;
        s.rows.resize(1);
        // Each colour gets one pixel, so 1001 colours are far below the pixel limit and only the
        // colour limit can refuse them.
        for (int k = 1; k <= count; k++) s.rows[0].push_back(c32to256(static_cast<int16_t>(k)));
        return BuildBmp(s);
    };
    Bytes good = BuildBmp(Picture(kSixByFour));
    // A row is 18 colour bytes and 2 pad bytes, so cutting 4 also takes two bytes of a colour.
    Bytes shortFile(good.begin(), good.end() - 4);  // the last row lacks a pixel
    Bytes eightBit = good;
    // Offset 28 holds the bits per pixel, offset 10 below the start of the pixel data.
    eightBit[28] = 8;
    Bytes notBm = good;
    notBm[1] = 'A';
    Bytes hugeOffset = good;
    PutLE32(hugeOffset, 10, 0xFFFFFF00u);
    struct Refusal {
        FileCase file;
        IoKind kind;
    };
    // The kind tells a damaged file from a sound one that is not accepted and from one over a
    // limit. 101 x 100 is 10100 pixels, and the portion of 60 rows by 170 columns is 10200.
    const Refusal cases[] = {
        {{"file shorter than its header", shortFile, 0, 0, kBitmapWholePicture, 0},
         IoKind::kDamaged},
        {{"data offset past the end", hugeOffset, 0, 0, kBitmapWholePicture, 0}, IoKind::kDamaged},
        {{"8 bits per pixel", eightBit, 0, 0, kBitmapWholePicture, 0}, IoKind::kRefused},
        {{"no BM signature", notBm, 0, 0, kBitmapWholePicture, 0}, IoKind::kDamaged},
        {{"header cut short", Bytes(good.begin(), good.begin() + 20), 0, 0, kBitmapWholePicture, 0},
         IoKind::kDamaged},
        {{"empty file", Bytes{}, 0, 0, kBitmapWholePicture, 0}, IoKind::kDamaged},
        {{"portion outside", good, 10, 10, 12, 12}, IoKind::kRefused},
        {{"area over 10000 pixels", picture(101, 100), 0, 0, kBitmapWholePicture, 0},
         IoKind::kTooLarge},
        {{"portion over 10000 pixels", picture(200, 60), 0, 0, 60, 170}, IoKind::kTooLarge},
        {{"over 1000 colours", manyColours(1001), 0, 0, kBitmapWholePicture, 0}, IoKind::kTooLarge},
    };
    FillBuffer(0x123456);
    std::vector<unsigned char> before(buf.data, buf.data + buf.width * buf.height * 4);
    // A successful import rewrites slot 0, so this value shows whether a refused one has touched
    // it.
    pal.colors[0] = 0x0BAD;
    palette palBefore = pal;
    for (const Refusal& refusal : cases) {
        const FileCase& c = refusal.file;
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.file);
        // The palette flag is set on purpose: an import that took the palette before refusing
        // would be noticed.
        IoResult r = BitmapToBuf(path.c_str(), buf, pal, kBitmapPaletteFlag, c.top, c.left,
                                 c.bottom, c.right);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.kind, refusal.kind);
        EXPECT_FALSE(r.reason.empty());
        // The buffer is not refilled between cases, because no refusal may change it.
        EXPECT_EQ(std::memcmp(before.data(), buf.data, before.size()), 0);
        EXPECT_EQ(std::memcmp(&pal, &palBefore, sizeof pal), 0);
    }
    IoResult missing =
        BitmapToBuf((dir + "none.bmp").c_str(), buf, pal, 0, 0, 0, kBitmapWholePicture, 0);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.kind, IoKind::kNotFound);
}

// An empty area is no error: nothing is drawn, and as no colour was counted
// the palette flag leaves slots 1..15 at ROM colour 0.
TEST_F(BitmapImport, EmptyAreasDrawNothingAndRankNoColour) {
    Bytes good = BuildBmp(Picture(kSixByFour));
    Bytes noWidth = good;
    // Offset 18 is the width and 22 the height, both signed; 0xFFFFFFFA below is -6.
    PutLE32(noWidth, 18, 0);
    Bytes noHeight = good;
    PutLE32(noHeight, 22, 0);
    Bytes negativeWidth = good;
    PutLE32(negativeWidth, 18, 0xFFFFFFFAu);
    // The last case has bottom above top and right before left. The corners are not swapped; the
    // area counts as empty.
    const FileCase cases[] = {
        {"width 0", noWidth, 0, 0, kBitmapWholePicture, 0},
        {"height 0", noHeight, 0, 0, kBitmapWholePicture, 0},
        {"negative width", negativeWidth, 0, 0, kBitmapWholePicture, 0},
        {"a click without a drag", good, 0, 0, 0, 0},
        {"right on left", good, 1, 2, 3, 2},
        {"dragged up and to the left", good, 3, 4, 1, 2},
    };
    FillBuffer(0x123456);
    std::vector<unsigned char> before(buf.data, buf.data + buf.width * buf.height * 4);
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t flags : {0, kBitmapPaletteFlag}) {
            // The import before this one has rewritten the palette, so each run starts from a new
            // one.
            pal = MakePalette(kSlots);
            pal.colors[0] = 0x0BAD;
            WriteBytes(path, c.file);
            IoResult r =
                BitmapToBuf(path.c_str(), buf, pal, flags, c.top, c.left, c.bottom, c.right);
            EXPECT_TRUE(r.ok) << r.reason;
            EXPECT_EQ(std::memcmp(before.data(), buf.data, before.size()), 0);
            // Slot 0 is rewritten although nothing is drawn, with or without the flag.
            EXPECT_EQ(pal.colors[0], c256to32(pcolor));
            for (int s = 1; s <= 15; s++) {
                EXPECT_EQ(pal.colors[s], flags ? 0 : kSlots[s - 1]) << "slot " << s;
            }
        }
    }
}

TEST_F(BitmapImport, LimitsThemselvesAreAccepted) {
    BmpPicture square;
    // 100 x 100 is exactly the 10000 pixels allowed; the test for refusals goes just over.
    square.rows.assign(100, std::vector<uint32_t>(100, c32to256(kSlots[0])));
    EXPECT_TRUE(Import(square).ok) << "10000 pixels";
    BmpPicture colours;
    colours.rows.resize(1);
    for (int k = 1; k <= 1000; k++) colours.rows[0].push_back(c32to256(static_cast<int16_t>(k)));
    IoResult r = Import(colours);
    EXPECT_TRUE(r.ok) << "1000 histogram entries: " << r.reason;
}

// Screen colours of three ROM colours used to show the counting.
const uint32_t kA = c32to256(0x0011);
const uint32_t kB = c32to256(0x0222);
const uint32_t kC = c32to256(0x3000);

TEST_F(BitmapImport, PaletteFlagRanksTheCountedColours) {
    struct Case {
        const char* name;
        std::vector<std::vector<uint32_t>> rows;
        std::vector<int16_t> slots;  // slots 1.. that matter; the rest must be 0
    };
    // Three pixels of a single colour land in slot 2 and leave slot 1 at 0, while four reach slot
    // 1. In the last case kB has three pixels and kA one, and kB gets slot 1 although kA is met
    // first in the bottom row.
    const Case cases[] = {
        {"one colour, 4 pixels", {{kA, kA}, {kA, kA}}, {0x0011, 0}},
        {"one colour, 3 pixels", {{kA, kA, kA}}, {0, 0x0011}},
        {"ties go to the colour met first",
         {{kA, kB, kB, kB, kC, kC, kC, kA, kA, kA, kA}},
         {0x0011, 0x0222, 0x3000, 0}},
        {"a colour met once is never taken", {{kA, kA, kA, kA, kB}}, {0x0011, 0}},
        {"the bottom row is counted first", {{kB, kB}, {kA, kB}}, {0x0222, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pal = MakePalette(kSlots);
        BmpPicture picture;
        picture.rows = c.rows;
        ASSERT_TRUE(Import(picture, kBitmapPaletteFlag).ok);
        for (int s = 1; s <= 15; s++) {
            // Slots past the listed ones must be 0, which also shows that the palette's former
            // colours are gone.
            int16_t want = static_cast<size_t>(s) <= c.slots.size() ? c.slots[s - 1] : 0;
            EXPECT_EQ(pal.colors[s], want) << "slot " << s;
        }
        EXPECT_EQ(pal.colors[0], c256to32(pcolor));
    }
}

TEST_F(BitmapImport, EveryPixelKeepsItsColourAfterTakingThePalette) {
    BmpPicture picture;
    // Both colours occur three times, enough for each to get a slot, so no pixel has to move to a
    // neighbouring colour.
    picture.rows = {{kA, kA, kB}, {kB, kA, kB}};
    ASSERT_TRUE(Import(picture, kBitmapPaletteFlag).ok);
    EXPECT_EQ(ReadAscii(buf, 0, 0, 3, 2, {{'A', kA}, {'B', kB}}),
              (std::vector<std::string>{"AAB", "BAB"}));
}

TEST_F(BitmapImport, SlotZeroIsRewrittenEvenWithoutTheFlag) {
    pal.colors[0] = 0x1234;
    ASSERT_TRUE(Import(Picture({"1"})).ok);
    EXPECT_EQ(pal.colors[0], c256to32(pcolor));
    for (int s = 1; s <= 15; s++) EXPECT_EQ(pal.colors[s], kSlots[s - 1]);
}

TEST_F(BitmapImport, ColoursOutsideThePaletteTakeTheNearestLowestSlot) {
    pal = MakePalette({0x000A, 0x000E});  // red levels 10 and 14; slots 3..15 black
    BmpPicture picture;
    // Red levels 12 (equally near both), 13, 11 and 1 (nearest to black).
    picture.rows = {{96, 104, 88, 8}};
    ASSERT_TRUE(Import(picture).ok);
    EXPECT_EQ(
        ReadAscii(buf, 0, 0, 4, 1, {{'1', c32to256(0x000A)}, {'2', c32to256(0x000E)}, {'k', 0}}),
        (std::vector<std::string>{"121k"}));
}

TEST_F(BitmapImport, NearestSlotIgnoresBitFifteenButPassesItOn) {
    // With the top bit left out this is red level 31, one step from the pixel's 30. The pixel
    // takes the slot's colour, 31 * 8 = 0xF8, not its own 0xF0.
    pal = MakePalette({static_cast<int16_t>(0x8000 | 0x001F)});
    BmpPicture picture;
    picture.rows = {{0x0000F0}};  // red level 30: nearest is slot 1
    ASSERT_TRUE(Import(picture).ok);
    EXPECT_EQ(buf.GetPixel(0, 0), 0x0000F8);
}

TEST_F(BitmapImport, ReadsBackWhatTheExportWrote) {
    FrameBuffer preview;
    preview.Init(61, 85);
    const std::vector<std::string> picture = {"1..2.", ".3...", "....4"};
    DrawAscii(preview, 0, 0, picture, SlotLegend(pal));
    ASSERT_TRUE(BufToBitmap(path.c_str(), preview).ok);
    preview.Delete();
    // Set only after the export, which wrote the preview at one pixel each. The 5 x 3 picture then
    // comes back as 10 x 6.
    artMag = 2;
    ASSERT_TRUE(BitmapToBuf(path.c_str(), buf, pal, 0, 0, 0, kBitmapWholePicture, 0).ok);
    EXPECT_EQ(Shown(11, 7),
              (std::vector<std::string>{"11....22...", "11....22...", "..33.......", "..33.......",
                                        "........44.", "........44.", "..........."}));
}

#ifndef _WIN32
TEST_F(BitmapImport, ReadOnlyFileImports) {
    WriteBytes(path, BuildBmp(Picture({"12"})));
    // No write permission is left, so an import that opened the file for writing would fail.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    int code = RunInChild([&] {
        if (std::fopen(path.c_str(), "r+b") != nullptr) return 3;  // permissions not in force
        IoResult r = BitmapToBuf(path.c_str(), buf, pal, 0, 0, 0, kBitmapWholePicture, 0);
        // The child can report only through its exit code: 0 when the import worked and the second
        // pixel has slot 2's colour, 1 otherwise.
        return r.ok && buf.GetPixel(1, 0) == static_cast<int32_t>(c32to256(kSlots[1])) ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}
#endif

}  // namespace

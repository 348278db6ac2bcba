// Tests of the raw tile export and import and the TPL palette beside the tiles.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "app/main.h"
#include "io/export.h"
#include "io/import.h"
#include "support/pix_fixtures.h"

namespace fs = std::filesystem;

namespace {

// Exports read the picture from preview and imports draw into editing. As the two buffers are
// separate, what an import test finds in editing cannot be left over from the picture drawn for
// the export.
class Tiles : public testing::Test {
protected:
    void SetUp() override {
        preview.Init(61, 85);
        editing.Init(245, 206, 3);
        dir = ScratchDir();
        path = dir + "art.bin";
        // artMag is not part of the fixture, so a value set by one test would otherwise last into
        // the next.
        artMag = 1;
    }
    void TearDown() override {
        preview.Delete();
        editing.Delete();
    }
    uint32_t Slot(int s) const { return c32to256(pal.colors[s]); }
    // The check is an EXPECT because gtest allows ASSERT only in functions returning void. After a
    // failed export the read still runs, and the caller's size check then reports the rest.
    Bytes Export() {
        IoResult r = BufToUArt(path.c_str(), preview, pal);
        EXPECT_TRUE(r.ok) << r.reason;
        return ReadBytes(path);
    }
    // The leading :: is needed because this member hides the free function of the same name inside
    // the class.
    Legend SlotLegend() const { return ::SlotLegend(pal); }
    FrameBuffer preview;
    FrameBuffer editing;
    palette pal = MakePalette(kTestSlots);
    std::string dir;
    std::string path;
};

// The margin is 8 minus the extent modulo 8 and goes to the left and above. An extent of 1 gives
// 7, so the pixel lands in column 7 of row 7, the low half of the last of the 32 bytes.
TEST_F(Tiles, SinglePixelSitsAfterMarginsOfSeven) {
    preview.SetPixel(0, 0, Slot(3));
    Bytes b = Export();
    ASSERT_EQ(b.size(), 32u);
    for (size_t i = 0; i < 31; i++) EXPECT_EQ(b[i], 0x00) << i;
    EXPECT_EQ(b[31], 0x03);
}

// An extent of 8 leaves no remainder, so the margin is a full 8 rather than 0. The picture becomes
// 16 x 16 pixels, four tiles of 32 bytes, and fills the last one from byte 96.
TEST_F(Tiles, WholeTileExtentGetsMarginsOfEight) {
    const std::vector<std::string> picture = {"1.......", ".2......", "..3.....", "...4....",
                                              "....5...", ".....6..", "......7.", "f......8"};
    DrawAscii(preview, 0, 0, picture, SlotLegend());
    Bytes b = Export();
    ASSERT_EQ(b.size(), 128u);
    for (size_t i = 0; i < 96; i++) EXPECT_EQ(b[i], 0x00) << "margin byte " << i;
    EXPECT_EQ(b[96], 0x10);
    EXPECT_EQ(b[96 + 4], 0x02);
    // Row 2 starts at 96 + 2 * 4 = 104. Its 3 is the third pixel, so it sits in the high half of
    // byte 105.
    EXPECT_EQ(b[96 + 9], 0x30);
    EXPECT_EQ(b[96 + 28], 0xF0);
    EXPECT_EQ(b[96 + 31], 0x08);
}

TEST_F(Tiles, FullPreviewGivesElevenRowsOfEightTilesAndAPalette) {
    // Slots 1 to 15 leave no transparent pixel, so the extent is the whole 61 x 85. Both
    // remainders are 5 and both margins 3, which gives 64 x 88 pixels: 8 x 11 tiles of 32 bytes,
    // 2816 in all.
    for (int y = 0; y < 85; y++) {
        for (int x = 0; x < 61; x++) preview.SetPixel(x, y, Slot(1 + (x + y) % 15));
    }
    EXPECT_EQ(Export().size(), 2816u);
    // Four bytes of signature and three for each of 16 slots make 52.
    EXPECT_EQ(ReadBytes(dir + "art.tpl").size(), 52u);
}

TEST_F(Tiles, PaletteFileHoldsSlotsZeroToFifteenAsRedGreenBlue) {
    // Red is in the low five bits, green in the next five and blue above them. 0x7C21 therefore
    // holds 1, 1 and 31, and each part is multiplied by 8 to give 8, 8, 248.
    pal.colors[2] = static_cast<int16_t>(0x7C00 | 0x0021);
    ASSERT_TRUE(PaletteToFile((dir + "p.tpl").c_str(), pal).ok);
    Bytes b = ReadBytes(dir + "p.tpl");
    ASSERT_EQ(b.size(), 52u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{'T', 'P', 'L', 0}));
    EXPECT_EQ(Bytes(b.begin() + 4, b.begin() + 7), (Bytes{200, 200, 200}));
    EXPECT_EQ(Bytes(b.begin() + 7, b.begin() + 10), (Bytes{248, 0, 0}));
    EXPECT_EQ(Bytes(b.begin() + 10, b.begin() + 13), (Bytes{8, 8, 248}));
}

TEST_F(Tiles, PaletteFileLandsBesideTheTileFile) {
    preview.SetPixel(0, 0, Slot(1));
    // The dot in the folder name matters for "plain", which has no extension. Cutting at the last
    // dot of the whole path would give "art.tpl" in the parent folder.
    fs::create_directories(dir + "art.old");
    for (const char* name : {"art.old/hero.bin", "art.old/plain"}) {
        ASSERT_TRUE(BufToUArt((dir + name).c_str(), preview, pal).ok);
    }
    EXPECT_TRUE(FileExists(dir + "art.old/hero.tpl"));
    EXPECT_TRUE(FileExists(dir + "art.old/plain.tpl"));
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) files += e.is_regular_file();
    // Two exports with one tile file and one palette file each make four.
    EXPECT_EQ(files, 4) << "no file anywhere else";
}

// A colour that matches no slot takes the last slot matched on the same side of a byte, and the
// high and low halves each keep their own running slot.
TEST_F(Tiles, UnmatchedColoursRepeatTheRunningSlotOfTheirSide) {
    // Extent 4 x 1: margins 4 and 7, so the picture is the right half of row 7.
    DrawAscii(preview, 0, 0, {"52xx"}, SlotLegend());
    Bytes b = Export();
    ASSERT_EQ(b.size(), 32u);
    EXPECT_EQ(b[30], 0x52);
    EXPECT_EQ(b[31], 0x52) << "x on the left repeats 5, on the right 2";

    // Without pcolor in any slot the margin matches nothing: 0 at first,
    // then whatever the last picture pixel of that side was.
    pal.colors[0] = 0x0001;
    // Without clearing, the earlier four pixels would still count towards the extent and change
    // the margins.
    preview.Clear();
    DrawAscii(preview, 0, 0, {"52", "..", ".1"}, SlotLegend());  // margins 6 and 5
    b = Export();
    EXPECT_EQ(b[0], 0x00);
    // The margins of 6 and 5 put the picture into columns 6 and 7 of rows 5 to 7, which is the
    // last byte of each of those rows.
    EXPECT_EQ(b[4 * 5 + 3], 0x52);
    EXPECT_EQ(b[4 * 6 + 3], 0x52) << "a transparent pair inside the picture";
    EXPECT_EQ(b[4 * 7 + 0], 0x52) << "the margin after it";
    // The left pixel of ".1" matches nothing and repeats 5, while the right one matches slot 1.
    EXPECT_EQ(b[4 * 7 + 3], 0x51);
}

// Slots 3 and 7 share a colour, so the pixel drawn with 3 is stored as 7. Slot 2 differs from slot
// 1 by bit fifteen alone; it is the higher of the two, yet the second pixel stays 1.
TEST_F(Tiles, EqualColoursTakeTheHigherSlotAndBitFifteenNeverMatches) {
    pal.colors[7] = pal.colors[3];
    pal.colors[2] = static_cast<int16_t>(0x8000 | pal.colors[1]);
    DrawAscii(preview, 0, 0, {"31"}, SlotLegend());
    Bytes b = Export();
    EXPECT_EQ(b[31], 0x71);
}

TEST_F(Tiles, ExportThenImportGivesThePictureShiftedByTheMargins) {
    const std::vector<std::string> picture = {"1234567", "89abcde", "f......", "..1..2."};
    DrawAscii(preview, 0, 0, picture, SlotLegend());
    ASSERT_EQ(Export().size(), 32u);  // 7 x 4: margins 1 and 4
    // The exported tile is 8 x 8 and the picture sits at column 1, row 4. Reading 9 x 9 pixels
    // also takes in one row and one column beyond the tile.
    UArtResult r = UArtToBuf(path.c_str(), 1, 1, editing, pal);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.missingTiles, 0);
    EXPECT_EQ(
        ReadAscii(editing, 0, 0, 9, 9, SlotLegend()),
        (std::vector<std::string>{".........", ".........", ".........", ".........", ".1234567.",
                                  ".89abcde.", ".f.......", "...1..2..", "........."}));
}

TEST_F(Tiles, ImportPlacesTilesColumnByColumn) {
    // The two tiles have different solid slots, so the place of each can be told from a single
    // digit.
    Bytes file(32, 0x11);
    file.resize(64, 0x22);
    WriteBytes(path, file);
    struct Case {
        int across, down;
        std::vector<std::string> want;  // one character per 4 x 4 block at artMag 2
    };
    // At artMag 2 a tile is 16 screen pixels wide, so steps of 8 sample it twice each way. The
    // extra row and column in each expected picture lie beyond the tiles and must stay clear.
    const Case cases[] = {
        {1, 2, {"11.", "11.", "22.", "22.", "..."}},
        {2, 1, {"1122.", "1122.", "....."}},
    };
    artMag = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.across) + " x " + std::to_string(c.down));
        // The cases share one buffer. The lower tile of the first would otherwise still be there
        // in the second.
        editing.Clear();
        ASSERT_TRUE(UArtToBuf(path.c_str(), c.across, c.down, editing, pal).ok);
        std::vector<std::string> got;
        for (size_t r = 0; r < c.want.size(); r++) {
            std::string row;
            for (size_t k = 0; k < c.want[r].size(); k++) {
                row += ReadAscii(editing, static_cast<int>(k) * 8, static_cast<int>(r) * 8, 1, 1,
                                 SlotLegend())[0];
            }
            got.push_back(row);
        }
        EXPECT_EQ(got, c.want);
    }
}

TEST_F(Tiles, ShortFileShowsMissingBytesAsSlotZeroAndCountsMissingTiles) {
    Bytes file(32, 0x11);
    // The 8 extra bytes fill rows 8 and 9 of the picture. The second tile is drawn, with slot 0 in
    // its other six rows, and still counts as missing because it is incomplete.
    file.resize(40, 0x23);  // two rows of the second tile
    WriteBytes(path, file);
    // The painted colour belongs to no slot and reads back as x. That separates rows 10 to 15,
    // drawn in slot 0, from row 16 and the columns from 8 on, which no tile covers.
    for (int y = 0; y < 24; y++) {
        for (int x = 0; x < 12; x++) editing.SetPixel(x, y, 0x123456);
    }
    UArtResult r = UArtToBuf(path.c_str(), 1, 2, editing, pal);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.missingTiles, 1);
    auto rows = ReadAscii(editing, 0, 0, 10, 18, SlotLegend());
    EXPECT_EQ(rows[0], "11111111xx");
    EXPECT_EQ(rows[8], "23232323xx");
    EXPECT_EQ(rows[9], "23232323xx");
    EXPECT_EQ(rows[10], "........xx");
    EXPECT_EQ(rows[15], "........xx");
    EXPECT_EQ(rows[16], "xxxxxxxxxx");
}

TEST_F(Tiles, HugeTileCountsFinishAndReportWhatIsMissing) {
    WriteBytes(path, Bytes(64, 0x44));
    UArtResult r = UArtToBuf(path.c_str(), INT_MAX, INT_MAX, editing, pal);
    ASSERT_TRUE(r.ok);
    // The braces make the first factor 64 bits wide, so the product does not overflow an int. The
    // 2 taken off are the whole tiles in the 64-byte file.
    EXPECT_EQ(r.missingTiles, int64_t{INT_MAX} * INT_MAX - 2);
    // Tiles fill a column downwards, so the second one covers rows 8 to 15 and the missing ones
    // begin at row 16. Slot 0 and the background share a colour, so the checks below hold for
    // either.
    EXPECT_EQ(editing.GetPixel(0, 15), static_cast<int32_t>(Slot(4)));
    EXPECT_EQ(editing.GetPixel(0, 16), 0xC8C8C8);
    EXPECT_EQ(editing.GetPixel(734, 617), 0xC8C8C8);
}

TEST_F(Tiles, CountsOfZeroOrLessDrawNothing) {
    WriteBytes(path, Bytes(64, 0x44));
    // The pair -1, -1 has a positive product, so looking at the product alone would let it
    // through. The first element names std::pair, which fixes the type that the other braces
    // convert to.
    for (auto [a, d] : {std::pair{0, 1}, {1, 0}, {-1, -1}, {-1, 5}}) {
        UArtResult r = UArtToBuf(path.c_str(), a, d, editing, pal);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(editing.GetPixel(0, 0), 0xC8C8C8) << a << "," << d;
    }
}

// The palette file of a name ending in ".tpl" would be the tile file itself.
TEST_F(Tiles, ATilePathThatIsItsOwnPaletteFileIsRefused) {
    preview.SetPixel(0, 0, Slot(1));
    // The three spellings show that the extension is compared without regard to case, so the
    // refusal also covers file systems that treat such names as one file.
    for (const char* name : {"art.tpl", "ART.TPL", "art.Tpl"}) {
        IoResult r = BufToUArt((dir + name).c_str(), preview, pal);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_NE(r.reason.find(".tpl"), std::string::npos) << r.reason;
        EXPECT_FALSE(FileExists(dir + name)) << name;
    }
    // The refusal comes before anything lasting is written: neither a tile file nor a temporary
    // one remains.
    EXPECT_TRUE(fs::is_empty(dir));
    // Only the last extension counts. This name ends in .bin and its palette goes to "art.tpl", a
    // different file.
    EXPECT_TRUE(BufToUArt((dir + "art.tpl.bin").c_str(), preview, pal).ok);
}

// A failed palette file takes the new tile file with it and leaves the
// older files of both names as they were.
TEST_F(Tiles, AFailedPaletteFileLeavesTheOlderTileFile) {
    preview.SetPixel(0, 0, Slot(1));
    WriteBytes(path, Bytes{'o', 'l', 'd'});
    // A folder with the palette's name makes the palette file impossible to put in place, while
    // the tile file itself could be written.
    fs::create_directories(dir + "art.tpl");
    EXPECT_FALSE(BufToUArt(path.c_str(), preview, pal).ok);
    EXPECT_EQ(ReadBytes(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_TRUE(fs::is_directory(dir + "art.tpl"));
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) files += e.is_regular_file();
    // The one regular file is the old art.bin, whose three bytes were checked above.
    EXPECT_EQ(files, 1) << "a temporary file was left behind";
}

TEST_F(Tiles, FilesThatCannotBeOpenedOrCreatedAreReported) {
    UArtResult in = UArtToBuf((dir + "none.bin").c_str(), 1, 1, editing, pal);
    EXPECT_FALSE(in.ok);
    EXPECT_FALSE(in.reason.empty());
    EXPECT_EQ(editing.GetPixel(0, 0), 0xC8C8C8);

    // The folder does not exist, so the tile file cannot be created, and no palette file may
    // appear either.
    IoResult out = BufToUArt((dir + "no folder/x.bin").c_str(), preview, pal);
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(FileExists(dir + "no folder/x.tpl"));

    fs::create_directories(dir + "art.tpl");  // the palette file cannot be created
    preview.SetPixel(0, 0, Slot(1));
    IoResult tpl = BufToUArt(path.c_str(), preview, pal);
    EXPECT_FALSE(tpl.ok);
    // The tile path was fine, so the reason has to name the palette file that stood in the way.
    EXPECT_NE(tpl.reason.find("art.tpl"), std::string::npos) << tpl.reason;
    EXPECT_FALSE(FileExists(path)) << "a failed export left its tile file behind";
}

#ifndef _WIN32
TEST_F(Tiles, ReadOnlyFileImports) {
    WriteBytes(path, Bytes(32, 0x55));
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The pixel is compared inside the lambda because its number is all that the test looks at. A
    // 3 means the file could still be opened for writing, so the read-only case was not really
    // tested.
    int code = RunInChild([&] {
        if (std::fopen(path.c_str(), "r+b") != nullptr) return 3;
        UArtResult r = UArtToBuf(path.c_str(), 1, 1, editing, pal);
        return r.ok && editing.GetPixel(0, 0) == static_cast<int32_t>(Slot(5)) ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}
#endif

}  // namespace

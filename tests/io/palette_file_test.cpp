// Tests of palette files: each format's bytes, round trips and damaged files.
#include "io/palette_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/pix_fixtures.h"

namespace {

// Slot 3 has bit 15 set, which only the ROM words keep.
const std::vector<int16_t> kSlots = {0x001F, 0x03E0, static_cast<int16_t>(0xFC00),
                                     0x7FFF, 0x0210, 0x4010,
                                     0x0C63, 0x1084, 0x14A5,
                                     0x18C6, 0x2108, 0x294A,
                                     0x318C, 0x39CE, 0x0000};

// Copies the characters without a terminating zero, so the file holds exactly what the literal
// shows.
Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Each test gets a new fixture object, so changes to pal in one test do not reach the next. Within
// a test, pal keeps whatever the last successful import left in it.
class PaletteFile : public testing::Test {
protected:
    void SetUp() override { dir = ScratchDir(); }
    // Writes the bytes to a file and imports that into pal. The extension in the name picks the
    // format, and the name is joined to dir without a separator.
    PaletteFileResult ImportBytes(const std::string& name, const Bytes& bytes) {
        WriteBytes(dir + name, bytes);
        return ImportPaletteFile((dir + name).c_str(), pal);
    }
    // The first element of kSlots goes to slot 1, since slot 0 is the transparent one; the fifteen
    // values thus fill slots 1 to 15.
    palette pal = MakePalette(kSlots);
    std::string dir;
};

// The last extension decides, in upper or lower case. A ".pal" in a directory name does not count,
// and neither does the word "palette" in front of ".txt".
TEST_F(PaletteFile, FormatComesFromTheExtensionInAnyCase) {
    EXPECT_EQ(PaletteFormatOf("a.pal"), PaletteFormat::Jasc);
    EXPECT_EQ(PaletteFormatOf("C:\\x\\A.GPL"), PaletteFormat::Gimp);
    EXPECT_EQ(PaletteFormatOf("b.tar.Act"), PaletteFormat::Act);
    EXPECT_EQ(PaletteFormatOf("rom.bin"), PaletteFormat::RomWords);
    EXPECT_EQ(PaletteFormatOf("dir.pal/name"), PaletteFormat::Unknown);
    EXPECT_EQ(PaletteFormatOf("palette.txt"), PaletteFormat::Unknown);
}

TEST_F(PaletteFile, JascTextListsTheSixteenSlotsWithSlotZeroTransparent) {
    // A colour word holds red in its low five bits, then green, then blue, and each is multiplied
    // by 8 on export: 0x001F has red 31 and gives 248 0 0, while 0x7C00 gives 0 0 248.
    palette p = MakePalette({0x001F, 0x7C00});
    std::string want = "JASC-PAL\r\n0100\r\n16\r\n200 200 200\r\n248 0 0\r\n0 0 248\r\n";
    for (int k = 3; k < 16; k++) want += "0 0 0\r\n";
    Bytes got = EncodePaletteFile(PaletteFormat::Jasc, p);
    EXPECT_EQ(std::string(got.begin(), got.end()), want);
}

TEST_F(PaletteFile, GimpTextNamesEachSlot) {
    palette p = MakePalette({0x03E0});
    Bytes got = EncodePaletteFile(PaletteFormat::Gimp, p);
    std::string text(got.begin(), got.end());
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix.
    EXPECT_EQ(text.rfind("GIMP Palette\n", 0), 0u) << text;
    // Channels are padded to three columns and a tab precedes the name. 0x03E0 is green 31, hence
    // "  0 248   0".
    EXPECT_NE(text.find("\n200 200 200\tTransparent 0\n  0 248   0\tSlot 1\n  0   0   0\tSlot 2\n"),
              std::string::npos)
        << text;
}

// The size is 256 entries of 3 bytes plus 4 bytes at the end: the colour count, 16, and the index
// of the transparent entry, 0, both as two bytes with the high one first.
TEST_F(PaletteFile, AdobeTableHas772BytesWithCountAndClearEntry) {
    Bytes got = EncodePaletteFile(PaletteFormat::Act, MakePalette({0x001F}));
    ASSERT_EQ(got.size(), 772u);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 6), (Bytes{200, 200, 200, 248, 0, 0}));
    // Entries from 2 up are black, including those beyond the sixteen slots. The assertion ends
    // the loop at the first wrong byte instead of reporting hundreds.
    for (size_t i = 6; i < 768; i++) ASSERT_EQ(got[i], 0) << i;
    EXPECT_EQ(Bytes(got.begin() + 768, got.end()), (Bytes{0, 16, 0, 0}));
}

TEST_F(PaletteFile, RomWordsAreTheStoredWordsBigEndian) {
    Bytes got = EncodePaletteFile(PaletteFormat::RomWords, pal);
    ASSERT_EQ(got.size(), 32u);
    // Slot 0 is written as 0x6739, which is 25 in all three channels and so the same 200 200 200
    // as in the text formats. Slot 3 stays 0xFC00 with its bit 15.
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 8),
              (Bytes{0x67, 0x39, 0x00, 0x1F, 0x03, 0xE0, 0xFC, 0x00}));
    EXPECT_EQ(Bytes(got.end() - 2, got.end()), (Bytes{0x00, 0x00}));
}

// One format to try: the extension of name selects it, and keepsBit15 tells whether the stored
// word comes back whole or without its top bit.
struct RoundTrip {
    const char* name;
    bool keepsBit15;
};

// GoogleTest calls this to print a parameter; without it, messages would show the raw bytes of the
// struct.
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the fixture above, so that these tests share its scratch directory and
// palette.
class PaletteRoundTrip : public PaletteFile, public testing::WithParamInterface<RoundTrip> {};

TEST_P(PaletteRoundTrip, ExportThenImportGivesTheSlotsBack) {
    std::string path = dir + GetParam().name;
    IoResult w = ExportPaletteFile(path.c_str(), pal);
    ASSERT_TRUE(w.ok) << w.reason;
    palette back = MakePalette({});
    // Both values differ from what is expected of an import: slot 0 must be replaced by the
    // transparent colour, while entry 16, just past the sixteen slots, must stay untouched.
    back.colors[0] = 0x1234;
    back.colors[16] = 0x5555;
    PaletteFileResult r = ImportPaletteFile(path.c_str(), back);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.colorsInFile, 16);
    EXPECT_EQ(back.colors[0], c256to32(pcolor));
    for (int k = 1; k < 16; k++) {
        // Three channels of five bits leave no room for bit 15, so 0xFC00 comes back as 0x7C00
        // except from the ROM words.
        int16_t want =
            GetParam().keepsBit15 ? pal.colors[k] : static_cast<int16_t>(pal.colors[k] & 0x7FFF);
        EXPECT_EQ(back.colors[k], want) << "slot " << k;
    }
    EXPECT_EQ(back.colors[16], 0x5555);
}

INSTANTIATE_TEST_SUITE_P(, PaletteRoundTrip,
                         testing::Values(RoundTrip{"p.pal", false}, RoundTrip{"p.gpl", false},
                                         RoundTrip{"p.act", false}, RoundTrip{"p.bin", true}),
                         [](const testing::TestParamInfo<RoundTrip>& i) {
                             // Drops the "p." so that the tests are called "pal", "gpl" and so on;
                             // GoogleTest allows no dot in a test name.
                             return std::string(i.param.name).substr(2);
                         });

// A file of three colours: slots 1 and 2 from it, 3..15 the transparent colour.
TEST_F(PaletteFile, FewerColoursFillTheRestWithTheTransparentColour) {
    const int16_t clear = c256to32(pcolor);
    struct Case {
        const char* name;
        Bytes file;
    };
    // Entry 1 starts at byte 3, its red; entry 2 starts at byte 6, so byte 7 is its green. Bytes
    // 768 and 769 hold the count, here 3.
    Bytes act(772, 0);
    act[3] = 255;
    act[7] = 255;
    act[769] = 3;
    const std::vector<Case> cases = {
        {"few.pal", Text("JASC-PAL\n0100\n3\n1 2 3\n255 0 0\n0 255 0\n")},
        {"few.gpl",
         Text("GIMP Palette\nName: x\n\n# a comment\n1 2 3\n255 0 0 red\n0 255 0\tgreen\n")},
        {"few.act", act},
        {"few.bin", Bytes{0x00, 0x01, 0x00, 0x1F, 0x03, 0xE0}},
    };
    for (const Case& c : cases) {
        // The case before has overwritten pal, so the filled slots are restored to show that 3 to
        // 15 really get replaced.
        pal = MakePalette(kSlots);
        PaletteFileResult r = ImportBytes(c.name, c.file);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.reason;
        EXPECT_EQ(r.colorsInFile, 3) << c.name;
        // The first colour in each file, such as 1 2 3, belongs to slot 0 and gives way to the
        // transparent colour.
        EXPECT_EQ(pal.colors[0], clear) << c.name;
        EXPECT_EQ(pal.colors[1], 0x001F) << c.name;
        EXPECT_EQ(pal.colors[2], 0x03E0) << c.name;
        for (int k = 3; k < 16; k++) EXPECT_EQ(pal.colors[k], clear) << c.name << " slot " << k;
    }
}

TEST_F(PaletteFile, MoreColoursAreCutAndCounted) {
    std::string jasc = "JASC-PAL\r\n0100\r\n20\r\n";
    std::string gimp = "GIMP Palette\n";
    Bytes bin;
    // Colour k has red k * 8, which becomes the word k, the same value that the binary file stores
    // directly. Slot 15 must therefore be 15 in each format.
    for (int k = 0; k < 20; k++) {
        jasc += std::to_string(k * 8) + " 0 0\r\n";
        gimp += std::to_string(k * 8) + " 0 0\n";
        bin.push_back(0);
        bin.push_back(static_cast<uint8_t>(k));
    }
    // Without the 4 bytes at the end, the table counts as 256 colours. The red values wrap from
    // entry 32 on, which is past the slots that are read.
    Bytes act(768, 0);
    for (int k = 0; k < 256; k++) act[3 * k] = static_cast<uint8_t>(k * 8);
    struct Case {
        const char* name;
        Bytes file;
        int count;
    };
    for (const Case& c : std::vector<Case>{{"many.pal", Text(jasc), 20},
                                           {"many.gpl", Text(gimp), 20},
                                           {"many.act", act, 256},
                                           {"many.bin", bin, 20}}) {
        PaletteFileResult r = ImportBytes(c.name, c.file);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.reason;
        EXPECT_EQ(r.colorsInFile, c.count) << c.name;
        EXPECT_EQ(pal.colors[15], 15) << c.name;
    }
}

TEST_F(PaletteFile, DamagedFilesAreRefusedAndLeaveThePalette) {
    // A count of 0x0101 is 257, one more than the table can hold.
    Bytes badCount(772, 0);
    badCount[768] = 0x01;
    badCount[769] = 0x01;
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a.pal", Text("JASC PAL\n0100\n1\n1 2 3\n"), "does not begin with \"JASC-PAL\""},
        {"b.pal", Text("JASC-PAL\n0100\n3\n1 2 3\n"), "names 3 colours but holds 1"},
        {"c.pal", Text("JASC-PAL\n0100\n2\n1 2 3\n1 256 3\n"), "line 5 is not a colour"},
        {"d.pal", Text("JASC-PAL\n0100\nsixteen\n"), "line 3 does not give"},
        {"e.pal", Text("JASC-PAL\n0100\n1\n1 2\n"), "line 4 is not a colour"},
        {"a.gpl", Text("GIMP palette\n1 2 3\n"), "does not begin with \"GIMP Palette\""},
        {"b.gpl", Text("GIMP Palette\n1 2 3\nred 1 2\n"), "line 3 is not a colour"},
        {"c.gpl", Text("GIMP Palette\n1 2 3x\n"), "line 2 is not a colour"},
        {"a.act", Bytes(700, 0), "768 or 772 bytes; this has 700"},
        {"b.act", badCount, "colour count 257"},
        {"a.bin", Bytes(31, 0), "31 bytes, not a whole number"},
        {"b.bin", Bytes{}, "0 bytes"},
    };
    for (const Case& c : cases) {
        // The whole struct is compared afterwards. In "c.pal" the first colour is good and the
        // second has a channel of 256, so an import that stored colours while reading would be
        // caught.
        palette before = pal;
        PaletteFileResult r = ImportBytes(c.name, c.file);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.name << ": " << r.reason;
        EXPECT_EQ(std::memcmp(&pal, &before, sizeof pal), 0) << c.name;
    }
}

TEST_F(PaletteFile, UnknownNamesAndMissingFilesAreRefusedWithTheirCause) {
    std::string txt = dir + "p.txt";
    IoResult w = ExportPaletteFile(txt.c_str(), pal);
    EXPECT_FALSE(w.ok);
    EXPECT_NE(w.reason.find(".pal (JASC)"), std::string::npos) << w.reason;
    // The refusal must come before the file is created, or an empty one would be left behind.
    EXPECT_FALSE(FileExists(txt));
    PaletteFileResult r = ImportPaletteFile((dir + "none.pal").c_str(), pal);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("No such file"), std::string::npos) << r.reason;
    // One byte over the limit of 1 MiB.
    r = ImportBytes("big.gpl", Bytes(1024 * 1024 + 1, '\n'));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("larger than 1048576 bytes"), std::string::npos) << r.reason;
}

}  // namespace

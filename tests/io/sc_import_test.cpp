// Tests of the SC import: tile lines, positions, magenta mode, odd lines and refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/main.h"
#include "io/import.h"
#include "support/pix_fixtures.h"

namespace fs = std::filesystem;

namespace {

// Every pixel of this tile differs from its neighbours and no row repeats.
uint8_t PatternByte(int i) {
    // Both halves of the byte lie in 1..15, so no pixel of the pattern is slot 0, which would look
    // like the background. For i = 0 the halves are 1 and 4, giving 0x14; for i = 1 they are 2 and
    // 11, giving 0x2B.
    return static_cast<uint8_t>(((i % 15 + 1) << 4) | ((i * 7 + 3) % 15 + 1));
}
// A tile row takes four bytes with two pixels each, the left pixel in the high half. Pixel (3, 1)
// falls in byte 1 * 4 + 1 = 5, which is 0x69; 3 is odd, so the slot is 9.
int PatternSlot(int px, int py) {
    uint8_t b = PatternByte(py * 4 + px / 2);
    return px % 2 == 0 ? b >> 4 : b & 15;
}

// Each test starts from a ROM file holding solid tiles at known offsets. Import writes the SC file
// and draws into buf, and TileShown reads the drawn tiles back as text that can be compared with
// Solid.
class ScImport : public testing::Test {
protected:
    void SetUp() override {
        buf.Init(245, 206, 3);
        dir = ScratchDir();
        romPath = dir + "tiles.bin";
        scPath = dir + "map.sc";
        // The ROM ends right behind the 32 bytes of the tile at 0x50000, which makes that tile the
        // last whole one in the file.
        rom.assign(0x50020, 0);
        for (int i = 0; i < 32; i++) rom[0x1F4C0 + i] = PatternByte(i);
        // The two hex digits of a fill byte are the slots of a pixel pair, so 0x12 shows as rows
        // of "12121212" and matches Solid("12").
        Fill(0x20, 0x12);
        Fill(0x40, 0x66);
        Fill(0x1000, 0x44);
        Fill(0x2000, 0x55);
        Fill(0x50000, 0x33);
        WriteBytes(romPath, rom);
        // artMag lives outside the fixture and one test sets it to 3. Without this reset that
        // value would carry over into later tests.
        artMag = 1;
    }
    void TearDown() override { buf.Delete(); }
    void Fill(size_t at, uint8_t value) { std::memset(rom.data() + at, value, 32); }
    // The data lines land directly behind the marker line, so a test passes just those. A test
    // that needs another header or exact line ends writes the file itself and calls the import
    // directly.
    ScResult Import(const std::string& dataLines) {
        WriteText(scPath, "Made by a tile tool\n$Data:\n" + dataLines);
        return ROMArtViaSCToBuf(romPath.c_str(), scPath.c_str(), buf, pal);
    }
    uint32_t Slot(int s) const { return c32to256(pal.colors[s]); }
    // The slot shown by each art pixel of tile (tx, ty), as hex digits.
    std::vector<std::string> TileShown(int tx, int ty) {
        const Legend l = SlotLegend(pal);
        std::vector<std::string> rows;
        for (int y = 0; y < 8; y++) {
            std::string row;
            for (int x = 0; x < 8; x++) {
                // One screen pixel, the top left of each artMag x artMag block, stands for the
                // whole art pixel. Wrong pixels elsewhere in a block would go unnoticed here.
                row += ReadAscii(buf, (tx * 8 + x) * artMag, (ty * 8 + y) * artMag, 1, 1, l)[0];
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The pair is repeated four times to fill a row of eight pixels, and the row eight times to
    // fill a tile.
    static std::vector<std::string> Solid(const char* pair) {
        return std::vector<std::string>(8, std::string(pair) + pair + pair + pair);
    }
    FrameBuffer buf;
    palette pal = MakePalette(kTestSlots);
    Bytes rom;
    std::string dir, romPath, scPath;
};

TEST_F(ScImport, ExampleLineDrawsItsTileAtTheNamedPosition) {
    artMag = 3;
    // At artMag 3 a tile covers 24 screen pixels each way, so position 2, 3 starts at x = 2 * 24 =
    // 48 and y = 3 * 24 = 72.
    ScResult r = Import("Tile = 2, 3, 0x01F4C0\n");
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.tilesDrawn, 1);
    for (int py = 0; py < 8; py++) {
        for (int px = 0; px < 8; px++) {
            for (int k = 0; k < 3; k++) {
                ASSERT_EQ(buf.GetPixel(48 + px * 3 + k, 72 + py * 3 + k),
                          static_cast<int32_t>(Slot(PatternSlot(px, py))))
                    << px << "," << py;
            }
        }
    }
    // These three pixels touch the tile from the left, from above and diagonally past its lower
    // right corner (48 + 24, 72 + 24). They must keep the colour the buffer started with.
    EXPECT_EQ(buf.GetPixel(47, 72), 0xC8C8C8);
    EXPECT_EQ(buf.GetPixel(48, 71), 0xC8C8C8);
    EXPECT_EQ(buf.GetPixel(72, 96), 0xC8C8C8);
}

TEST_F(ScImport, TileValuesAreDrawnAsSlotsIncludingSlotZero) {
    // Slot 0 has the same colour as a fresh buffer, so a drawn slot 0 would be invisible on it.
    // Painting another colour first separates drawn pixels from untouched ones, such as (16, 0)
    // just right of the second tile.
    for (int y = 0; y < 206; y++) {
        for (int x = 0; x < 245; x++) buf.SetPixel(x, y, 0x123456);
    }
    ASSERT_TRUE(Import("a = 0, 0, 0x20\nb = 1, 0, 0x0\n").ok);
    EXPECT_EQ(TileShown(0, 0), Solid("12"));
    EXPECT_EQ(TileShown(1, 0), Solid("..")) << "slot 0 is drawn, as transparent";
    EXPECT_EQ(buf.GetPixel(16, 0), 0x123456);
}

// In "= 12," the character two places after the mark is the 1, so the tile lands in column 1 and
// the 2 is ignored. In "= x, 1y" the x reads as 0 and the 1 is the row. Positions are therefore
// single digits, 0 to 9.
TEST_F(ScImport, OnlyTheCharacterTwoAfterTheMarkIsThePosition) {
    ASSERT_TRUE(Import("Tile = 12, 0, 0x40\nTile = x, 1y, 0x20\n").ok);
    EXPECT_EQ(TileShown(1, 0), Solid("66"));
    EXPECT_EQ(TileShown(0, 1), Solid("12")) << "a character that is no digit gives 0";
}

TEST_F(ScImport, LaterLinesOverwriteEarlierOnes) {
    ASSERT_TRUE(Import("Tile = 4, 4, 0x40\nTile = 4, 4, 0x20\n").ok);
    EXPECT_EQ(TileShown(4, 4), Solid("12"));
}

// The first line comes before the $Magenta: line and still uses its own offset, hence 44. From
// then on the tile at 0x50000 is taken, whatever offset a line names.
TEST_F(ScImport, MagentaModeTakesEveryTileFromTheFixedOffset) {
    ScResult r =
        Import("T = 0, 0, 0x1000\n$Magenta:\nT = 1, 0, 0x1000\nT = 2, 0, 0x2000\nT = 3, 0,\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.tilesDrawn, 4);
    EXPECT_EQ(TileShown(0, 0), Solid("44"));
    EXPECT_EQ(TileShown(1, 0), Solid("33"));
    EXPECT_EQ(TileShown(2, 0), Solid("33"));
    EXPECT_EQ(TileShown(3, 0), Solid("33")) << "no offset is needed in magenta mode";
}

// The line starting with $Datum has an equals sign, two commas and an offset, so it would draw at
// 1, 1 if it were taken for data. Neither it nor the empty line counts as skipped.
TEST_F(ScImport, ControlLinesAndEmptyLinesChangeNothing) {
    ScResult r = Import("$Other: 1, 2, 0x40\n\n$Datum = 1, 1, 0x40\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.tilesDrawn, 0);
    EXPECT_EQ(r.linesSkipped, 0);
    EXPECT_EQ(TileShown(1, 1), Solid(".."));
}

TEST_F(ScImport, LongLinesAreReadInPiecesOf99Characters) {
    // The first entry has 14 characters and is padded with 85 spaces, so the reader's first piece
    // ends exactly where "B" begins. Both entries share one text line and still draw two tiles.
    std::string first = "A = 1, 1, 0x20";
    first += std::string(99 - first.size(), ' ');
    ScResult r = Import(first + "B = 2, 0, 0x40\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.tilesDrawn, 2);
    EXPECT_EQ(TileShown(1, 1), Solid("12"));
    EXPECT_EQ(TileShown(2, 0), Solid("66"));
}

// A file written with CR LF line ends reads as it does on Windows, where the
// text stream turns them into LF: a line that is too short without its CR
// stays too short, an empty line stays empty.
TEST_F(ScImport, CrLfLineEndsReadAsLf) {
    const std::string lines =
        "Made by a tile tool\r\n$Data:\r\n"
        "Tile = 3, 4, 0\r\n"
        "\r\n"
        "Tile = 2, 3, 0x01F4C0\r\n";
    // The bytes are written as they are, since text output could change the line ends that this
    // test is about.
    WriteBytes(scPath, Bytes(lines.begin(), lines.end()));
    // If the short line were accepted, its offset 0 would draw slot 0, which a fresh buffer could
    // not show. On this colour such a tile would be seen at 3, 4.
    for (int y = 0; y < 206; y++) {
        for (int x = 0; x < 245; x++) buf.SetPixel(x, y, 0x123456);
    }
    ScResult r = ROMArtViaSCToBuf(romPath.c_str(), scPath.c_str(), buf, pal);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.linesSkipped, 1) << "\"Tile = 3, 4, 0\" ends before its offset field";
    EXPECT_EQ(r.tilesDrawn, 1);
    EXPECT_EQ(buf.GetPixel(3 * 8, 4 * 8), 0x123456) << "no tile at 3, 4";
    std::vector<std::string> pattern;
    for (int y = 0; y < 8; y++) {
        std::string row;
        // The expected digits come from the same formula that filled the ROM, here at artMag 1.
        for (int x = 0; x < 8; x++) row += "0123456789abcdef"[PatternSlot(x, y)];
        pattern.push_back(row);
    }
    EXPECT_EQ(TileShown(2, 3), pattern);
}

TEST_F(ScImport, MalformedDataLinesAreSkipped) {
    // Seven of these eight lines stop short of the offset field or lack a mark or comma. "T = 1,
    // 2," is among them, although the same shape is accepted in magenta mode. The final "=" also
    // tests a last line without a line end.
    const char* lines =
        "no mark 1, 2, 0x40\n"
        "T = 1 2 0x40\n"
        "T = 1, 2 0x40\n"
        "T =\n"
        "T = 1,\n"
        "T = 1, 2,\n"
        "T = 1, 2, 0x\n"
        "=";
    ScResult r = Import(lines);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.linesSkipped, 7);
    EXPECT_EQ(r.tilesDrawn, 1) << "\"T = 1, 2, 0x\" reaches the offset field, which reads 0";
    // An undrawn tile would look the same on this buffer, so it is tilesDrawn above that shows the
    // tile was drawn.
    EXPECT_EQ(TileShown(1, 2), Solid(".."));
}

TEST_F(ScImport, TilesPastTheEndOfTheRomShowSlotZeroForTheMissingBytes) {
    // The tile at 0x20 has only 8 of its 32 bytes in this 40-byte ROM, which is two rows of four
    // bytes.
    Bytes shortRom(40, 0x99);
    std::memset(shortRom.data() + 32, 0x77, 8);
    WriteBytes(romPath, shortRom);
    // 0x7FFFFFF0 plus the 32 bytes of a tile goes beyond the range of a 32-bit signed int, and -4
    // starts before the file. Each of the three tiles lacks some bytes, so each counts as drawn
    // and as past the end.
    ScResult r = Import("T = 0, 0, 0x20\nT = 1, 0, 0x7FFFFFF0\nT = 2, 0,   -4\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.tilesDrawn, 3);
    EXPECT_EQ(r.tilesPastEnd, 3);
    std::vector<std::string> want = Solid("..");
    want[0] = want[1] = "77777777";
    EXPECT_EQ(TileShown(0, 0), want);
    EXPECT_EQ(TileShown(1, 0), Solid(".."));
    std::vector<std::string> before = Solid("99");
    before[0] = "........";  // bytes -4..-1 do not exist
    EXPECT_EQ(TileShown(2, 0), before);
}

TEST_F(ScImport, FileWithoutDataMarkerIsRefusedUnchanged) {
    // Both T lines are well formed and "$Data" lacks just its colon, so a looser search for the
    // marker would draw at 0, 0.
    WriteText(scPath, "T = 0, 0, 0x20\n$Data\n T = 0, 0, 0x20\n");
    ScResult r = ROMArtViaSCToBuf(romPath.c_str(), scPath.c_str(), buf, pal);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("$Data:"), std::string::npos) << r.reason;
    EXPECT_EQ(TileShown(0, 0), Solid(".."));

    // A marker without a line end at the very end is no data section either.
    WriteText(scPath, "header\n$Data:");
    EXPECT_FALSE(ROMArtViaSCToBuf(romPath.c_str(), scPath.c_str(), buf, pal).ok);
    // With its line end the marker opens a data section, and an empty section is a success with no
    // tiles.
    WriteText(scPath, "header\n$Data:\n");
    ScResult empty = ROMArtViaSCToBuf(romPath.c_str(), scPath.c_str(), buf, pal);
    EXPECT_TRUE(empty.ok) << empty.reason;
    EXPECT_EQ(empty.tilesDrawn, 0);
}

TEST_F(ScImport, FilesThatCannotBeOpenedAreNamedInTheReason) {
    WriteText(scPath, "$Data:\nT = 0, 0, 0x20\n");
    // One file is missing at a time, so the reason has to tell which of the two could not be
    // opened.
    ScResult noRom = ROMArtViaSCToBuf((dir + "none.bin").c_str(), scPath.c_str(), buf, pal);
    EXPECT_FALSE(noRom.ok);
    EXPECT_NE(noRom.reason.find("ROM"), std::string::npos) << noRom.reason;
    ScResult noSc = ROMArtViaSCToBuf(romPath.c_str(), (dir + "none.sc").c_str(), buf, pal);
    EXPECT_FALSE(noSc.ok);
    EXPECT_NE(noSc.reason.find("SC"), std::string::npos) << noSc.reason;
    EXPECT_EQ(TileShown(0, 0), Solid(".."));
}

#ifndef _WIN32
TEST_F(ScImport, ReadOnlyFilesImport) {
    WriteText(scPath, "$Data:\nT = 0, 0, 0x20\n");
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(scPath, readOnly);
    fs::permissions(romPath, readOnly);
    // Result 3 means the ROM could still be opened for writing, so the permissions did not bind
    // and the import would prove nothing. Result 1 means that the import itself failed.
    int code = RunInChild([&] {
        if (std::fopen(romPath.c_str(), "r+b") != nullptr) return 3;
        ScResult r = ROMArtViaSCToBuf(romPath.c_str(), scPath.c_str(), buf, pal);
        return r.ok && r.tilesDrawn == 1 ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}
#endif

}  // namespace

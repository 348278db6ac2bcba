// Win32 tests of the window's import and export commands for bitmaps, raw tiles and SC files.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "app/main.h"
#include "res/resource.h"
#include "support/bmp_builder.h"
#include "support/files.h"
#include "win32/io/io_fixture.h"

namespace {

// The tests run the window's import and export commands with scripted answers to the file
// choosers, size questions and message boxes. Small tile files and their expected pictures are
// built side by side by hand, so a command is checked against data that does not come from the
// editor. Imports are checked pixel by pixel in the editing buffer, and exports byte by byte in
// the files they write. Failure cases look at the text of the box and then make sure that the
// frame or the old file is unchanged.
const char kImportPixels[] = "Import an Uncompressed Art File";
const char kExportPixels[] = "Export a Uncompressed Art File";
const char kExportBitmap[] = "Export a Bitmap File";
const char kChooseSc[] = "Choose the .SC file you would like to use to import";
const char kChooseRom[] = "Choose the ROM to import pixel data from";
const char kBoxCaption[] = "Quillox Art Editor";

using Pixels = std::map<std::pair<int, int>, int>;  // art pixel -> palette slot

// One tile above another (1 across, 2 down), with a few lone pixels so that
// a swapped axis, nibble or tile order shows.
const Pixels kTwoTilesPicture = {{{0, 0}, 1}, {{1, 0}, 2}, {{2, 3}, 3}, {{7, 8}, 4}, {{0, 15}, 1}};

// A tile is 32 bytes: eight rows of four bytes, two pixels to a byte with the left one in the high
// half. Pixel (2, 3) is thus in byte 3 * 4 + 1 = 13, high half. The second tile starts at byte 32
// and holds rows 8 to 15.
Bytes TwoTiles() {
    Bytes tiles(64, 0);
    tiles[0] = 0x12;           // (0, 0) slot 1, (1, 0) slot 2
    tiles[3 * 4 + 1] = 0x30;   // (2, 3) slot 3
    tiles[32 + 3] = 0x04;      // (7, 8) slot 4
    tiles[32 + 7 * 4] = 0x10;  // (0, 15) slot 1
    return tiles;
}

// A pixel that is not listed counts as slot 0, so an empty picture stands for a blank frame.
int SlotAt(const Pixels& picture, int x, int y) {
    auto found = picture.find({x, y});
    return found == picture.end() ? 0 : found->second;
}

// The 24-bit BMP of the w x h pixels at the buffer's top-left corner.
Bytes ExpectedBmp(int w, int h, const Pixels& picture) {
    BmpPicture bmp;
    // The files are compared whole, so padding bytes need a known value too. Rows of 8 pixels take
    // 24 bytes and need no padding.
    bmp.padByte = 0;
    bmp.rows.assign(h, std::vector<uint32_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) bmp.rows[y][x] = SlotColor(SlotAt(picture, x, y));
    }
    return BuildBmp(bmp);
}

Bytes ExpectedTpl() {
    // Four bytes of header and 16 colours of three bytes, 52 in all. The low byte of SlotColor is
    // red, so the order in the file is red, green, blue.
    Bytes tpl = {'T', 'P', 'L', 0};
    for (int slot = 0; slot < 16; ++slot) {
        uint32_t color = SlotColor(slot);
        tpl.push_back(static_cast<uint8_t>(color));
        tpl.push_back(static_cast<uint8_t>(color >> 8));
        tpl.push_back(static_cast<uint8_t>(color >> 16));
    }
    return tpl;
}

// Opens the fixture ROM in a new folder for each test. The folder's contents matter, as one test
// lists them in full.
class IoCommands : public testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempDir("io");
        ASSERT_FALSE(dir.empty());
        OpenFixtureRom(dir);
        hMain = MainWindow();
    }

    // Imports TwoTiles() through the window and paints, so that the preview
    // holds them.
    void ImportTwoTiles() {
        std::string tiles = dir + "\\tiles.bin";
        WriteBytes(tiles, TwoTiles());
        // The answers follow the order of the boxes: the file, then tiles across, then tiles down.
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(RunCommand(hMain, IDC_IMPORT_PIXELS,
                               {{kImportPixels, TypeFileName(tiles)},
                                {kBoxCaption, AnswerInput("1")},
                                {kBoxCaption, AnswerInput("2")}}));
        PaintNow(hMain);
    }

    // Callers usually pass one column and one row more than the tiles cover, such as 9 x 17 for 8
    // x 16, so that pixels drawn outside the tiles are noticed.
    void ExpectFramePicture(const Pixels& picture, int w, int h) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                EXPECT_EQ(ArtPixel(x, y), SlotColor(SlotAt(picture, x, y))) << x << "," << y;
            }
        }
    }

    // Every byte of the editing buffer.
    Bytes FramePixels() const { return Bytes(fbuf.data, fbuf.data + fbuf.width * fbuf.height * 4); }
    // Returns once the window has handled the command. Nothing is set up to answer a box, so it
    // suits commands that open none, such as undo and redo.
    void SendCommand(int id) { SendMessageA(hMain, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    std::string dir;
    HWND hMain = nullptr;
};

TEST_F(IoCommands, ImportPixelsDrawsTheTilesAskedForAtTheMagnification) {
    ImportTwoTiles();
    ExpectFramePicture(kTwoTilesPicture, 9, 17);
    // Every screen pixel of a magnified art pixel.
    EXPECT_EQ(
        static_cast<uint32_t>(fbuf.GetPixel(7 * artMag + artMag - 1, 8 * artMag + artMag - 1)),
        SlotColor(4));
}

// One import is one step: undo brings back the frame as it was, redo the
// tiles.
TEST_F(IoCommands, ImportPixelsIsOneStepToUndoAndRedo) {
    const Bytes before = FramePixels();
    ImportTwoTiles();
    const Bytes imported = FramePixels();
    // If the import had changed nothing, the comparisons after undo and redo would hold without
    // proving anything.
    ASSERT_NE(imported, before);
    SendCommand(IDM_UNDO);
    EXPECT_EQ(FramePixels(), before);
    SendCommand(IDM_REDO);
    EXPECT_EQ(FramePixels(), imported);
    ExpectFramePicture(kTwoTilesPicture, 9, 17);
}

TEST_F(IoCommands, ImportPixelsCancelledSizeImportsNothing) {
    std::string tiles = dir + "\\tiles.bin";
    WriteBytes(tiles, TwoTiles());
    std::vector<ModalSeen> seen;
    EXPECT_TRUE(RunCommand(hMain, IDC_IMPORT_PIXELS,
                           {{kImportPixels, TypeFileName(tiles)},
                            {kBoxCaption, PressButton(IDCANCEL)},
                            {kBoxCaption, AnswerInput("2")}},
                           &seen));
    // (0, 0) is slot 1 in the tile file, so the transparent colour here shows that the tile was
    // not drawn.
    EXPECT_EQ(ArtPixel(0, 0), pcolor);
}

TEST_F(IoCommands, ImportPixelsRefusesAFileShorterThanAsked) {
    std::string tiles = dir + "\\short.bin";
    WriteBytes(tiles, TwoTiles());
    std::vector<ModalSeen> seen;
    // 2 x 2 tiles need 4 * 32 = 128 bytes and the file has 64. The refusal is the fourth box,
    // after the chooser and the two size questions.
    EXPECT_TRUE(RunCommand(hMain, IDC_IMPORT_PIXELS,
                           {{kImportPixels, TypeFileName(tiles)},
                            {kBoxCaption, AnswerInput("2")},
                            {kBoxCaption, AnswerInput("2")},
                            {kBoxCaption, PressButton(IDOK)}},
                           &seen));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NE(seen[3].text.find(tiles), std::string::npos) << seen[3].text;
    EXPECT_NE(seen[3].text.find("too short"), std::string::npos) << seen[3].text;
    // Covers the whole area asked for: the two tiles that the file does hold must not be drawn
    // either.
    ExpectFramePicture({}, 16, 16);
}

TEST_F(IoCommands, ImportPixelsReportsAFileThatCannotBeOpened) {
    std::string tiles = dir + "\\locked.bin";
    WriteBytes(tiles, TwoTiles());
    // The lock is held until the test ends, so the file can be chosen but not opened. Both sizes
    // are still asked before the failure is reported.
    LockedFile lock(tiles);
    std::vector<ModalSeen> seen;
    EXPECT_TRUE(RunCommand(hMain, IDC_IMPORT_PIXELS,
                           {{kImportPixels, TypeFileName(tiles)},
                            {kBoxCaption, AnswerInput("1")},
                            {kBoxCaption, AnswerInput("2")},
                            {kBoxCaption, PressButton(IDOK)}},
                           &seen));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NE(seen[3].text.find(tiles), std::string::npos) << seen[3].text;
    ExpectFramePicture({}, 8, 16);
}

TEST_F(IoCommands, ExportBitmapWritesThePreviewAsA24BitBmp) {
    ImportTwoTiles();
    EXPECT_TRUE(
        RunCommand(hMain, IDC_EXPORT_BITMAP, {{kExportBitmap, TypeFileName(dir + "\\frame")}}));
    // The name was typed without an extension and .bmp was added. The outermost pixels, at x = 7
    // and y = 15, give the size 8 x 16.
    EXPECT_EQ(ReadBytes(dir + "\\frame.bmp"), ExpectedBmp(8, 16, kTwoTilesPicture));
}

TEST_F(IoCommands, ExportBitmapThatCannotBeWrittenSaysSoAndLeavesTheFileAlone) {
    ImportTwoTiles();
    std::string target = dir + "\\busy.bmp";
    WriteBytes(target, {'o', 'l', 'd'});
    std::vector<ModalSeen> seen;
    {
        // The inner block ends the lock before the file is read back below.
        LockedFile lock(target);
        EXPECT_TRUE(RunCommand(
            hMain, IDC_EXPORT_BITMAP,
            {{kExportBitmap, TypeFileName(target)}, {kBoxCaption, PressButton(IDOK)}}, &seen));
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].text.find(target), std::string::npos) << seen[1].text;
    EXPECT_EQ(ReadBytes(target), (Bytes{'o', 'l', 'd'}));
}

TEST_F(IoCommands, ExportPixelsWritesTilesAndPaletteFileBesideThemOnly) {
    ImportTwoTiles();
    EXPECT_TRUE(
        RunCommand(hMain, IDC_EXPORT_PIXELS, {{kExportPixels, TypeFileName(dir + "\\art")}}));
    // 8 x 16 pixels get margins of 8 and 8: a 2 x 3 tile area whose left
    // column and top row are margin (slot 0); the picture is the original.
    Bytes tiles(4 * 32, 0);
    Bytes picture = TwoTiles();
    tiles.insert(tiles.end(), picture.begin(), picture.end());
    EXPECT_EQ(ReadBytes(dir + "\\art.bin"), tiles);
    EXPECT_EQ(ReadBytes(dir + "\\art.tpl"), ExpectedTpl());
    // The listing also has the fixture ROM and the imported tiles, so the export may add just the
    // two art files.
    EXPECT_EQ(FilesIn(dir),
              (std::vector<std::string>{"art.bin", "art.tpl", "quillox.bin", "tiles.bin"}));
}

// A tile at offset 0x40 of a second ROM image, listed at tile column 1.
struct ScFixture {
    std::string sc, rom;
};

// Writes the list and a ROM image of 0x80 bytes, room for four tiles. The text is a parameter so
// that a test can add lines or leave out the marker.
ScFixture WriteScFixture(const std::string& dir, const std::string& text) {
    ScFixture f{dir + "\\map.sc", dir + "\\other.bin"};
    WriteText(f.sc, text);
    Bytes rom(0x80, 0);
    rom[0x40] = 0x21;       // (8, 0) slot 2, (9, 0) slot 1
    // The last byte of the tile holds pixels 6 and 7 of row 7. Tile column 1 starts at x = 8, so
    // the low half is (15, 7).
    rom[0x40 + 31] = 0x03;  // (15, 7) slot 3
    WriteBytes(f.rom, rom);
    return f;
}

// Tile lines count after the $Data: marker. The first number is the tile column and the last one
// the offset in the ROM image: column 1 is drawn from x = 8 with the bytes at 0x40.
const char kScText[] = "Quillox tiles\n$Data:\nTile = 1, 0, 0x000040\n";
const Pixels kScPicture = {{{8, 0}, 2}, {{9, 0}, 1}, {{15, 7}, 3}};

TEST_F(IoCommands, ScImportFromButtonAndMenuDrawsTheListedTiles) {
    // The button and the menu item have different ids but must open the same two choosers and give
    // the same picture.
    for (int id : {IDC_IMPORT_SC, IDM_IMPORT_SC}) {
        OpenFixtureRom(dir);
        ScFixture f = WriteScFixture(dir, kScText);
        EXPECT_TRUE(RunCommand(
            hMain, id, {{kChooseSc, TypeFileName(f.sc)}, {kChooseRom, TypeFileName(f.rom)}}))
            << "command " << id;
        ExpectFramePicture(kScPicture, 17, 9);
    }
}

TEST_F(IoCommands, ScImportIsOneStepToUndoAndRedo) {
    ScFixture f = WriteScFixture(dir, kScText);
    const Bytes before = FramePixels();
    ASSERT_TRUE(RunCommand(hMain, IDC_IMPORT_SC,
                           {{kChooseSc, TypeFileName(f.sc)}, {kChooseRom, TypeFileName(f.rom)}}));
    // One undo must remove the import as a whole, and one redo must bring it back.
    SendCommand(IDM_UNDO);
    EXPECT_EQ(FramePixels(), before);
    SendCommand(IDM_REDO);
    ExpectFramePicture(kScPicture, 17, 9);
}

TEST_F(IoCommands, ScImportCancelledAtTheSecondChooserImportsNothing) {
    ScFixture f = WriteScFixture(dir, kScText);
    EXPECT_TRUE(RunCommand(hMain, IDC_IMPORT_SC,
                           {{kChooseSc, TypeFileName(f.sc)}, {kChooseRom, PressButton(IDCANCEL)}}));
    // The .SC file was already chosen, but without a ROM image there are no pixels to draw.
    ExpectFramePicture({}, 17, 9);
}

// A line that is no tile is skipped and a tile partly past the end of the
// ROM image keeps the bytes it has; neither is a failure, so no box comes.
TEST_F(IoCommands, ScImportSkippingALineAndPassingTheRomEndShowsNoBox) {
    // The first added line has no equals sign and no commas. The second starts at 0x78, where 8 of
    // a tile's 32 bytes are left: two rows of pixels.
    ScFixture f =
        WriteScFixture(dir, std::string(kScText) + "Tile 3 0 0x000040\nTile = 2, 0, 0x000078\n");
    Bytes rom = ReadBytes(f.rom);
    rom[0x78] = 0x40;  // (16, 0) slot 4, the last bytes of the image
    WriteBytes(f.rom, rom);
    std::vector<ModalSeen> seen;
    EXPECT_TRUE(RunCommand(hMain, IDC_IMPORT_SC,
                           {{kChooseSc, TypeFileName(f.sc)}, {kChooseRom, TypeFileName(f.rom)}},
                           &seen))
        << Describe(seen);
    Pixels picture = kScPicture;
    picture[{16, 0}] = 4;
    // The width of 33 takes in columns 24 to 31, where the skipped line would have put its tile,
    // and one column beyond.
    ExpectFramePicture(picture, 33, 9);
}

TEST_F(IoCommands, ScImportWithoutDataMarkerSaysSoAndDrawsNothing) {
    ScFixture f = WriteScFixture(dir, "Quillox tiles\nTile = 1, 0, 0x000040\n");
    std::vector<ModalSeen> seen;
    EXPECT_TRUE(RunCommand(hMain, IDC_IMPORT_SC,
                           {{kChooseSc, TypeFileName(f.sc)},
                            {kChooseRom, TypeFileName(f.rom)},
                            {kBoxCaption, PressButton(IDOK)}},
                           &seen));
    // Both files are chosen before the missing marker is reported, so the message is the third
    // box.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[2].text.find(f.sc), std::string::npos) << seen[2].text;
    ExpectFramePicture({}, 17, 9);
}

}  // namespace

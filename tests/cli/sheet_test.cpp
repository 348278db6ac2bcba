// Sheets: a group's frames in one indexed PNG, out and back frame by frame.
#include <gtest/gtest.h>

#include "cli_png.h"
#include "cli_rom.h"
#include "cli_run.h"
#include "io/manifest.h"
#include "support/png_builder.h"

namespace {

// Exports frames as one sheet PNG with a manifest, writes the PNG again as an editor would, and
// imports it to see which frames are stored and where. SetUp gives group 5 two frames that storing
// again reproduces exactly, so a difference behind the header comes from an edited pixel. The
// manifest ties each cell of the sheet to a frame, its bounds and its offset in the ROM. An import
// of the folder stores only frames whose pixels changed, while a sheet named alone has all its
// frames stored.
constexpr int32_t kGroup5Palette = 0x5694;

class Sheets : public CliRomTest {
protected:
    void SetUp() override {
        CliRomTest::SetUp();
        // Group 5's two frames, both stored aligned (even left edge and
        // span ends, even right), so storing them again changes nothing.
        // Slots 40, 96 and 17 lie beyond the 16 the editor shows.
        SetBytes(rom.image, rom.frameAt[0],
                 FrameBytes(-2, 4, -2, 0,
                            {{-2, 2, -2, {1, 2, 40, 3}},
                             {0, 2, -1, {11, 5}},
                             {-2, 4, 0, {6, 7, 8, 9, 10, 12}}}));
        SetBytes(rom.image, rom.frameAt[1],
                 FrameBytes(0, 2, 0, 1, {{0, 2, 0, {15, 96}}, {0, 2, 1, {17, 17}}}));
        // Slot 0 has no stored colour, so slot k lies at 2 * (k - 1) from the palette's start:
        // slot 40 is at 0x5694 + 78 = 0x56E2.
        for (int k : {17, 40, 96}) SetBE16(rom.image, kGroup5Palette + 2 * (k - 1), 0x0100 + k);
        // The sums have to fit the new bytes before the file is written. Otherwise an import that
        // corrects them would change the ROM although no pixel differs.
        FixHeaderSums(rom.image);
        WriteBytes(path, rom.image.bytes);
    }
    void ExportSheets(const std::vector<std::string>& more = {"--group", "5"}) {
        std::vector<std::string> args = {"export", path, out, "--sheet"};
        args.insert(args.end(), more.begin(), more.end());
        CliRun r = RunCli(args);
        ASSERT_EQ(r.code, 0) << r.err;
    }
    // ASSERT returns without a value, so a method that returns the manifest has to use EXPECT.
    Manifest ReadManifest() {
        Manifest m;
        Bytes text = ReadBytes(out + "/manifest.json");
        EXPECT_TRUE(ParseManifest(std::string(text.begin(), text.end()), m).ok);
        return m;
    }
    std::string out = dir / "out";
};

// The sheet of group 5 as it must be: cells of 6 x 3, the largest frame's
// picture, each frame from its cell's top-left pixel.
const std::vector<unsigned char> kGroup5Sheet = {
    1, 2, 40, 3, 0,  0,  15, 96, 0, 0, 0, 0,  //
    0, 0, 11, 5, 0,  0,  17, 17, 0, 0, 0, 0,  //
    6, 7, 8,  9, 10, 12, 0,  0,  0, 0, 0, 0,
};

TEST_F(Sheets, ExportWritesEachGroupAsOneGridAndTheManifestGivesEachCell) {
    ExportSheets();
    unsigned w = 0, h = 0;
    LodePNGColorMode mode;
    lodepng_color_mode_init(&mode);
    EXPECT_EQ(PngIndices(out + "/g05-sheet.png", w, h, mode), kGroup5Sheet);
    EXPECT_EQ(w, 12u);
    EXPECT_EQ(h, 3u);
    EXPECT_EQ(mode.bitdepth, 8u);
    // The palette reaches up to the highest slot used, 96, which makes 97 entries, too many for 4
    // bits a pixel.
    EXPECT_EQ(mode.palettesize, 97u);
    lodepng_color_mode_cleanup(&mode);

    Manifest m = ReadManifest();
    ASSERT_EQ(m.entries.size(), 2u);
    struct Want {
        int frame, cellX, left, top, right, bottom;
    } want[] = {{0, 0, -2, -2, 4, 0}, {1, 6, 0, 0, 2, 1}};
    for (const Want& c : want) {
        const ManifestEntry& e = m.entries[c.frame];
        EXPECT_EQ(e.file, "g05-sheet.png");
        EXPECT_EQ(e.frame, c.frame);
        EXPECT_EQ(e.offset, rom.frameAt[c.frame]);
        EXPECT_EQ(e.cellX, c.cellX);
        EXPECT_EQ(e.cellY, 0);
        EXPECT_EQ(e.cellWidth, 6);
        EXPECT_EQ(e.cellHeight, 3);
        EXPECT_EQ(e.left, c.left);
        EXPECT_EQ(e.top, c.top);
        EXPECT_EQ(e.right, c.right);
        EXPECT_EQ(e.bottom, c.bottom);
        // The CRC covers the whole cell of 18 pixels, row by row, with the empty ones around a
        // smaller picture. Pixel (1, 1) of frame 1 is number 12 + 6 + 1 = 19 of the sheet and
        // holds slot 17.
        Bytes cell;
        for (int y = 0; y < 3; y++) {
            for (int x = 0; x < 6; x++) cell.push_back(kGroup5Sheet[y * 12 + c.cellX + x]);
        }
        EXPECT_EQ(e.crc32, PngCrc(cell.data(), cell.size())) << "frame " << c.frame;
    }
}

TEST_F(Sheets, AFrameListedTwiceInAGroupHasOneCell) {
    ExportSheets({});
    Manifest m = ReadManifest();
    // Every group but 5 lists one frame, groups 0 and 16 theirs twice.
    EXPECT_EQ(m.entries.size(), 85u);
    int group0 = 0;
    for (const ManifestEntry& e : m.entries) {
        if (e.group != 0) continue;
        group0++;
        EXPECT_EQ(e.file, "g00-sheet.png");
        EXPECT_EQ(e.cellX, 0);
        EXPECT_EQ(e.cellWidth, 6);
    }
    EXPECT_EQ(group0, 2);
    unsigned w = 0, h = 0;
    LodePNGColorMode mode;
    lodepng_color_mode_init(&mode);
    // Group 0 lists the same frame 0 that SetUp replaced for group 5, so its sheet is a single
    // cell with those pixels.
    EXPECT_EQ(PngIndices(out + "/g00-sheet.png", w, h, mode),
              (std::vector<unsigned char>{1, 2, 40, 3, 0, 0,  //
                                          0, 0, 11, 5, 0, 0,  //
                                          6, 7, 8, 9, 10, 12}));
    EXPECT_EQ(w, 6u);
    EXPECT_EQ(h, 3u);
    lodepng_color_mode_cleanup(&mode);
}

// The sheet written again as a pixel editor that keeps indices writes it:
// other compression, the same palette and indices, then cell pixels set.
void ResaveSheet(const std::string& file, const std::vector<std::pair<int, int>>& changes) {
    Bytes png = ReadBytes(file);
    std::vector<unsigned char> raw;
    unsigned w = 0, h = 0;
    lodepng::State state;
    state.decoder.color_convert = 0;
    ASSERT_EQ(lodepng::decode(raw, w, h, state, png), 0u);
    // At 8 bits an index fills one byte, so a pixel's number in the sheet is also its place in
    // raw. A change is that number and the new slot.
    ASSERT_EQ(state.info_png.color.bitdepth, 8u);
    for (const auto& change : changes)
        raw[change.first] = static_cast<unsigned char>(change.second);
    lodepng::State again;
    // Left to itself, the encoder may pick another colour type or palette, and the indices might
    // not stay as they are.
    again.encoder.auto_convert = 0;
    again.encoder.zlibsettings.btype = 1;
    again.encoder.filter_strategy = LFS_ZERO;
    lodepng_color_mode_copy(&again.info_png.color, &state.info_png.color);
    lodepng_color_mode_copy(&again.info_raw, &state.info_png.color);
    std::vector<unsigned char> written;
    ASSERT_EQ(lodepng::encode(written, raw, w, h, again), 0u);
    // The file's bytes must differ, or the tests would not show that an import compares pixels
    // rather than files.
    ASSERT_NE(Bytes(written.begin(), written.end()), png);
    WriteBytes(file, Bytes(written.begin(), written.end()));
}

TEST_F(Sheets, ASheetBroughtBackUnchangedLeavesTheRomByteForByte) {
    ExportSheets();
    ResaveSheet(out + "/g05-sheet.png", {});
    CliRun folder = RunCli({"import", path, out});
    ASSERT_EQ(folder.code, 0) << folder.err;
    EXPECT_EQ(folder.out, out + ": no picture changed since the export (2 frames of sheets)\n");
    EXPECT_FALSE(FileExists(path + ".bak"));
    // The sheet named alone stores every frame of it, here each over itself.
    CliRun file = RunCli({"import", path, out + "/g05-sheet.png", "--at", "inplace"});
    // Frame 0 takes 34 bytes: 8 of header, three spans with 4 bytes before their pixels, 12 pixels
    // and an end mark of 2. Frame 1 takes 8 + 2 * 4 + 4 + 2 = 22.
    ASSERT_EQ(file.code, 0) << file.err;
    EXPECT_NE(file.out.find("g05-sheet.png: frame 0 of group 5 stored at 0x23E000, 34 bytes\n"
                            "g05-sheet.png: frame 1 of group 5 stored at 0x23E100, 22 bytes\n"),
              std::string::npos)
        << file.out;
    EXPECT_EQ(ReadBytes(path), rom.image.bytes);
}

TEST_F(Sheets, OnlyTheFramesWhosePixelsChangedAreStored) {
    ExportSheets();
    // Frame 1's pixel (1, 1) goes from slot 17 to slot 40.
    ResaveSheet(out + "/g05-sheet.png", {{12 + 7, 40}});
    CliRun r = RunCli({"import", path, out, "--at", "inplace"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("frame 0 of group 5"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("g05-sheet.png: frame 1 of group 5 stored at 0x23E100"), std::string::npos)
        << r.out;
    Bytes want = rom.image.bytes;
    // Behind the frame's 8-byte header come the first span with 4 + 2 bytes and the 4 bytes that
    // open the second; + 1 is that span's second pixel.
    want[rom.frameAt[1] + 8 + 6 + 4 + 1] = 40;
    Bytes after = ReadBytes(path);
    // The header's checksum follows the changed pixel, so the first 0x200 bytes are left out.
    EXPECT_EQ(Slice(after, 0x200, after.size()), Slice(want, 0x200, want.size()));
}

TEST_F(Sheets, EveryCheckOfTheImportHoldsForEachFrame) {
    ExportSheets();
    // Frame 1 gains a pixel at (2, 0): in place it would spill over the
    // bytes behind it. Frame 0 changes too, and must not be stored alone.
    ResaveSheet(out + "/g05-sheet.png", {{8, 3}, {0, 4}});
    // Pixel 8 is column 2 in the top row of the second cell. That span grows from 2 to 3 pixels
    // and is stored with 4 to keep its end even, which gives the 2 extra bytes.
    CliRun r = RunCli({"import", path, out, "--at", "inplace"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("g05-sheet.png: the frame takes 2 bytes more than the one stored at "
                         "0x23E100"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadBytes(path), rom.image.bytes);
    EXPECT_FALSE(FileExists(path + ".bak"));
    CliRun forced = RunCli({"import", path, out, "--at", "inplace", "--force"});
    EXPECT_EQ(forced.code, 0) << forced.err;
    EXPECT_NE(forced.out.find("frame 0 of group 5 stored"), std::string::npos) << forced.out;
    EXPECT_NE(forced.out.find("frame 1 of group 5 stored"), std::string::npos) << forced.out;
}

TEST_F(Sheets, UsageProblemsAndOneFrameTakenFromASheet) {
    ExportSheets();
    // In turn: a sheet as BMP, a sheet of a single frame, one address for two frames, and a frame
    // of a group that the sheet does not hold.
    const std::vector<std::vector<std::string>> cases = {
        {"export", path, dir / "x", "--sheet", "--format", "bmp"},
        {"export", path, dir / "x", "--sheet", "--group", "5", "--frame", "1"},
        {"import", path, out + "/g05-sheet.png", "--at", "0x100000"},
        {"import", path, out + "/g05-sheet.png", "--group", "7", "--frame", "0"},
    };
    for (const std::vector<std::string>& args : cases) {
        CliRun r = RunCli(args);
        EXPECT_EQ(r.code, 2) << args[3];
        EXPECT_NE(r.err.find("usage: quillox-art"), std::string::npos) << r.err;
    }
    CliRun one = RunCli({"import", path, out + "/g05-sheet.png", "--group", "5", "--frame", "1",
                         "--at", "inplace"});
    EXPECT_EQ(one.code, 0) << one.err;
    EXPECT_NE(one.out.find("g05-sheet.png: frame 1 of group 5 stored at 0x23E100, 22 bytes\n"),
              std::string::npos)
        << one.out;
    EXPECT_EQ(one.out.find("frame 0 of group 5"), std::string::npos) << one.out;
    EXPECT_FALSE(FileExists(dir / "x"));
    EXPECT_EQ(ReadBytes(path), rom.image.bytes);
}

TEST_F(Sheets, ASheetTooLargeToReadBackIsNotWritten) {
    // 65 frames of 1001 x 256 pixels: 9 rows of 8 cells, 8008 x 2304.
    constexpr int32_t kTable = 0x0D0270, kFrames = 0x23F000;
    // A frame takes 8 + 4 + 1 + 2 = 15 bytes, so steps of 16 keep them apart. Its span ends at 1,
    // beyond the right edge 0, which makes the picture 1001 wide instead of 1000.
    for (int k = 0; k < 65; k++) {
        SetBytes(rom.image, kFrames + 16 * k,
                 FrameBytes(-1000, 0, -128, 127, {{0, 1, 127, {1 + k % 15}}}));
        SetBE32(rom.image, kTable + 4 * k, 0x02000000u + kFrames + 16 * k);
    }
    SetBE32(rom.image, kTable + 4 * 65, 0xFF000000u);
    WriteBytes(path, rom.image.bytes);
    CliRun r = RunCli({"export", path, out, "--sheet", "--group", "5"});
    // 8008 * 2304 = 18450432 pixels are over the limit of 16777216. Leaving the sheet out is
    // reported but is no failure, and the manifest gets no entry for its frames.
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "quillox-art: " + path +
                         ": group 5: its sheet would be 8008 x 2304 pixels, more than 16777216 "
                         "in all; not exported\n");
    EXPECT_FALSE(FileExists(out + "/g05-sheet.png"));
    EXPECT_EQ(ReadManifest().entries.size(), 0u);
}

}  // namespace

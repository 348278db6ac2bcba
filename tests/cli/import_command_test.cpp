// Tests of the import command: folders with a manifest, single pictures, checks and forcing.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_rom.h"
#include "cli_run.h"
#include "support/bmp_builder.h"
#include "support/byte_order.h"
#include "support/png_builder.h"

namespace {

// Drives the import command through RunCli on the fixture ROM and checks exit codes, messages and
// the bytes of the file. The fixture keeps the expected content in rom.image and the file the
// command works on at path. Tests typically export group 5 into out, replace pictures there or
// build new ones with IndexedPng, import them and compare the file with rom.image. A test that
// edits rom.image has to write it to path before the run, or the comparison fails for the wrong
// reason.
constexpr int32_t kGroup5Table = 0x0D0270;
// Slot 1 lies here, since slot 0 is not stored: slot k is at 2 * (k - 1) behind this offset, slot
// 2 for example at 0x5696.
constexpr int32_t kGroup5Palette = 0x5694;

// The screen colour of palette slot k of the fixture, as R, G, B.
std::array<uint8_t, 3> SlotRgb(int k) {
    // Red sits in the low five bits, green in the next five and blue above them. Each is scaled by
    // 8, so 31 becomes 248 and the word 0x0C41 gives 8, 16, 24.
    uint16_t c = kCliSlots[k];
    return {uint8_t((c & 31) * 8), uint8_t((c >> 5 & 31) * 8), uint8_t((c >> 10 & 31) * 8)};
}

// A 4-bit indexed PNG with the fixture's 16 slots, entry 0 transparent.
Bytes IndexedPng(uint32_t w, uint32_t h, const std::vector<uint16_t>& indices) {
    PngSpec layout;
    layout.width = w;
    layout.height = h;
    layout.bitDepth = 4;
    layout.colorType = 3;
    // Entry 0 takes the grey that a palette export gives for slot 0, 25 * 8 = 200 in each channel.
    layout.palette.push_back({200, 200, 200});
    for (int k = 1; k < 16; k++) layout.palette.push_back(SlotRgb(k));
    // One alpha value covers entry 0 only; PNG treats the entries behind the list as opaque.
    layout.transparency = {0};
    layout.samples = indices;
    return BuildPng(layout);
}

// Pairs the ROM in memory with the file at path and gives the tests an export folder below dir.
// Frame 1 is replaced before each test by one with even edges, because storing pads spans to even
// edges and would otherwise change the bytes of an unedited frame.
class ImportCommand : public CliRomTest {
protected:
    void SetUp() override {
        CliRomTest::SetUp();
        // Frame 1 replaced by one that is stored aligned already (even
        // left edge and span ends), so that storing it again changes nothing.
        SetBytes(rom.image, rom.frameAt[1],
                 FrameBytes(-2, 2, -1, 0, {{-2, 2, -1, {1, 2, 3, 4}}, {0, 2, 0, {5, 6}}}));
        // Comes after the frame is replaced, because the checksum covers the words from 0x200 on
        // and so the frame's bytes too.
        FixHeaderSums(rom.image);
        WriteBytes(path, rom.image.bytes);
    }
    // Exported pictures of group 5 into dir/out.
    void Export(const char* format = "png") {
        CliRun r = RunCli({"export", path, out, "--group", "5", "--format", format});
        // A failed ASSERT leaves only this helper, not the test that called it; the test then goes
        // on without its pictures.
        ASSERT_EQ(r.code, 0) << r.err;
    }
    // What a refused run must leave behind: exit code 2, a file equal to rom.image and no backup.
    // A backup left by an earlier successful run in the same test would fail the last check, so it
    // has to be removed first.
    void ExpectUntouched(const CliRun& r) {
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_EQ(ReadBytes(path), rom.image.bytes);
        EXPECT_FALSE(FileExists(path + ".bak"));
    }
    // Entries are four-byte addresses counted from 0x02000000. Taking that base off gives the file
    // offset: 0x0223E100 reads as 0x23E100.
    uint32_t Entry(const Bytes& bytes, int32_t table, int entry) {
        return BE32(bytes, table + 4 * entry) - 0x02000000u;
    }
    std::string out = dir / "out";
};

TEST_F(ImportCommand, AnUnchangedFolderWritesNothing) {
    Export();
    CliRun r = RunCli({"import", path, out});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, out + ": no picture changed since the export (2 files)\n");
    EXPECT_EQ(ReadBytes(path), rom.image.bytes);
    EXPECT_FALSE(FileExists(path + ".bak"));
}

// Naming a picture itself stores it even when it is unchanged, where a folder import would skip
// it. That is why a backup and a "stored" message are expected although the bytes stay the same.
TEST_F(ImportCommand, AnExportedFrameStoredInPlaceComesBackByteForByte) {
    for (const char* format : {"png", "bmp"}) {
        Export(format);
        std::string file = out + "/g05-f001." + format;
        CliRun r = RunCli({"import", path, file, "--at", "inplace"});
        ASSERT_EQ(r.code, 0) << format << ": " << r.err;
        EXPECT_EQ(ReadBytes(path), rom.image.bytes) << format;
        // The manifest named the frame; the backup holds the ROM as it was.
        EXPECT_NE(r.out.find("frame 1 of group 5 stored at 0x23E100, 24 bytes"), std::string::npos)
            << r.out;
        EXPECT_EQ(ReadBytes(path + ".bak"), rom.image.bytes);
        // Clears the folder so that the next format's export does not meet the pictures and
        // manifest of this one.
        std::filesystem::remove_all(out);
    }
}

TEST_F(ImportCommand, AChangedPictureOfAFolderGoesToTheEndForEveryEntryThatListedIt) {
    Export();
    WriteBytes(out + "/g05-f001.png", IndexedPng(4, 2, {1, 2, 0, 3, 0, 0, 4, 4}));

    CliRun r = RunCli({"import", path, out});
    ASSERT_EQ(r.code, 0) << r.err;
    Bytes after = ReadBytes(path);
    // The new frame takes 28 bytes: 8 for the header, three spans of 4 bytes plus 2 pixels each,
    // and 2 that end the list, 8 + 3 * 6 + 2.
    ASSERT_EQ(after.size(), size_t(kCliRomSize) + 28);
    // The picture's top-left pixel is the frame's (left, top) = (-2, -1); the
    // header keeps right 2 and bottom 0. The span from x = 1 starts odd and
    // is stored from x = 0 with a transparent pixel in front.
    EXPECT_EQ(Slice(after, kCliRomSize, 28), (Bytes{0xFF, 0xFE, 0x00, 0x02, 0xFF, 0, 0x00, 0,  //
                                                    0xFE, 0x00, 0xFF, 0,    1,    2,           //
                                                    0x00, 0x02, 0xFF, 0,    0,    3,           //
                                                    0x00, 0x02, 0x00, 0,    4,    4,           //
                                                    0x00, 0x00}));
    // The frame is appended at the old end of the file, so the entry now names kCliRomSize; entry
    // 0, whose picture was not edited, stays.
    EXPECT_EQ(Entry(after, kGroup5Table, 1), uint32_t(kCliRomSize));
    EXPECT_EQ(Entry(after, kGroup5Table, 0), uint32_t(rom.frameAt[0]));
    // Group 13 draws the same frame with the same palette, but this
    // manifest holds group 5 only.
    EXPECT_EQ(Entry(after, 0x1079B4, 0), uint32_t(rom.frameAt[1]));
    EXPECT_EQ(ReadBytes(path + ".bak"), rom.image.bytes);
    // The import leaves the header sums as they were and names the command that brings them up to
    // date.
    EXPECT_NE(r.out.find("'quillox-art checksum " + path + " --fix' repairs them"),
              std::string::npos);
}

// Export writes one file for a frame that several entries draw alike, and import must lead all of
// them to the one new copy. Only entries drawn through the edited file may move, even if others
// list the same frame.
TEST_F(ImportCommand, ASharedFrameIsRepointedForEachOfItsEntries) {
    CliRun e = RunCli({"export", path, out});
    ASSERT_EQ(e.code, 0) << e.err;
    // Groups 0 and 16 read one table whose two entries list frame 0, all
    // drawn with one palette: one file for four entries.
    WriteBytes(out + "/g00-f000.png", IndexedPng(2, 1, {7, 7}));
    CliRun r = RunCli({"import", path, out});
    ASSERT_EQ(r.code, 0) << r.err;
    // Two groups times two entries make four: the message names the first and counts the other
    // three.
    EXPECT_NE(r.out.find("g00-f000.png: frame 0 of group 0 and 3 more entries stored at 0x240000"),
              std::string::npos)
        << r.out;
    Bytes after = ReadBytes(path);
    // Groups 0 and 16 read this same table, so these two words stand for all four entries.
    EXPECT_EQ(Entry(after, 0x0804BC, 0), uint32_t(kCliRomSize));
    EXPECT_EQ(Entry(after, 0x0804BC, 1), uint32_t(kCliRomSize));
    // Group 5 drew frame 0 with its own palette, in a file that did not change.
    EXPECT_EQ(Entry(after, kGroup5Table, 0), uint32_t(rom.frameAt[0]));
}

TEST_F(ImportCommand, OnePictureWithGroupFrameAndOffset) {
    // A picture no manifest lists is placed as the editor places an import:
    // from where the canvas shows the corner of the frame stored there (box
    // -2, -1 to 2, 0), so its pixels land on (-1, -1) and (-2, 0); the spans
    // are padded with index 0 to even edges.
    WriteBytes(dir / "p.png", IndexedPng(2, 2, {0, 8, 8, 0}));
    // The same offset in hexadecimal and in decimal: 0x23F000 is 2355200, inside the 0x240000
    // bytes of the file, so the frame is not appended.
    for (const char* at : {"0x23F000", "2355200"}) {
        // Puts the original ROM back, so that the second round cannot pass on the bytes the first
        // one stored.
        WriteBytes(path, rom.image.bytes);
        CliRun r =
            RunCli({"import", path, dir / "p.png", "--group", "5", "--frame", "1", "--at", at});
        ASSERT_EQ(r.code, 0) << at << ": " << r.err;
        Bytes after = ReadBytes(path);
        EXPECT_EQ(Entry(after, kGroup5Table, 1), 0x23F000u) << at;
        // Both rows become a span of two pixels, which makes 8 + 2 * 6 + 2 = 22 bytes.
        EXPECT_EQ(Slice(after, 0x23F000, 22), (Bytes{0xFF, 0xFE, 0x00, 0x02, 0xFF, 0, 0x00, 0,  //
                                                     0xFE, 0x00, 0xFF, 0,    0,    8,           //
                                                     0xFE, 0x00, 0x00, 0,    8,    0,           //
                                                     0x00, 0x00}))
            << at;
    }
}

TEST_F(ImportCommand, PaletteTakesThePicturesEntries) {
    PngSpec layout;
    layout.width = 2;
    layout.height = 1;
    layout.bitDepth = 8;
    layout.colorType = 3;
    // The channels are multiples of 8 and lose nothing: 8, 16, 24 become 1, 2, 3 and pack to 1 +
    // (2 << 5) + (3 << 10) = 0x0C41, and 248, 248, 0 becomes 0x03FF.
    layout.palette = {{200, 200, 200}, {8, 16, 24}, {248, 248, 0}};
    layout.samples = {1, 2};
    WriteBytes(dir / "p.png", BuildPng(layout));
    CliRun r = RunCli({"import", path, dir / "p.png", "--group", "5", "--frame", "1", "--palette"});
    ASSERT_EQ(r.code, 0) << r.err;
    Bytes after = ReadBytes(path);
    // Slots 1 and 2 are the picture's entries as ROM colours; 3..15 stay.
    EXPECT_EQ(BE16(after, kGroup5Palette), 0x0C41);
    EXPECT_EQ(BE16(after, kGroup5Palette + 2), 0x03FF);
    // The picture has entries for slots 1 and 2 only. A palette file that is too short fills the
    // remaining slots instead, so the two imports differ here.
    for (int k = 3; k < 16; k++) EXPECT_EQ(BE16(after, kGroup5Palette + 2 * (k - 1)), kCliSlots[k]);
    // Other palettes are not touched.
    EXPECT_EQ(Slice(after, 0x55F0, 30), Slice(rom.image.bytes, 0x55F0, 30));
}

TEST_F(ImportCommand, ChecksRefuseAndForceOverrules) {
    Export();
    WriteBytes(dir / "wide.png", IndexedPng(4, 1, {1, 2, 3, 4}));
    // 50 bytes where frame 0 has 32.
    WriteBytes(dir / "block.png", IndexedPng(6, 4, std::vector<uint16_t>(24, 1)));
    // The field what labels a failed case, args follows "import" and the ROM's path, and says is a
    // part of the message the refusal must print.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* says;
    };
    // The first two offsets hit a table and a frame. The block needs 8 + 4 * (4 + 6) + 2 = 50
    // bytes and runs past its old place. Offset 0x400000 lies 1835008 bytes behind the end of the
    // file, more than the 1048576 allowed.
    const Case cases[] = {
        {"over a pointer table",
         {dir / "wide.png", "--group", "5", "--frame", "1", "--at", "0xD0270"},
         "at 0x0D0270 the frame would overwrite the pointer table of group 5"},
        {"over another frame",
         {dir / "wide.png", "--group", "5", "--frame", "1", "--at", "0x23E010"},
         "at 0x23E010 the frame would overwrite frame 0 of group 0"},
        {"spilling in place",
         {dir / "block.png", "--group", "5", "--frame", "0", "--at", "inplace"},
         "would overwrite the bytes behind"},
        {"growing the file by more than 1 MiB",
         {dir / "wide.png", "--group", "5", "--frame", "1", "--at", "0x400000"},
         "would grow the ROM from 2359296 to"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"import", path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CliRun r = RunCli(args);
        ExpectUntouched(r);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("nothing was written; --force writes all the same"), std::string::npos)
            << c.what;

        // The same arguments again: forcing turns the refusal into a warning, and the run writes
        // and exits with 0.
        args.push_back("--force");
        CliRun forced = RunCli(args);
        EXPECT_EQ(forced.code, 0) << c.what << ": " << forced.err;
        EXPECT_NE(forced.err.find("quillox-art: warning: "), std::string::npos) << forced.err;
        EXPECT_NE(ReadBytes(path), rom.image.bytes) << c.what;
        // The next case needs the original ROM and no backup, since ExpectUntouched checks for
        // both.
        WriteBytes(path, rom.image.bytes);
        std::filesystem::remove(path + ".bak");
    }
}

TEST_F(ImportCommand, AFrameMovedSinceTheExportIsNotOverwritten) {
    Export();
    WriteBytes(out + "/g05-f001.png", IndexedPng(2, 1, {3, 3}));
    // Only the table entry moves, by 0x40, while the manifest still holds the old place 0x23E100.
    // The edit goes into rom.image and then to path, so ExpectUntouched compares with the moved
    // state.
    SetBE32(rom.image, kGroup5Table + 4, 0x02000000u + rom.frameAt[1] + 0x40);
    WriteBytes(path, rom.image.bytes);
    CliRun r = RunCli({"import", path, out, "--at", "inplace"});
    ExpectUntouched(r);
    EXPECT_NE(r.err.find("frame 1 of group 5 lies at 0x23E140, not at 0x23E100 as when it was "
                         "exported"),
              std::string::npos)
        << r.err;
}

TEST_F(ImportCommand, PicturesThatCannotBeStoredStopTheRunEvenWhenForced) {
    Export();
    // Every picture is checked first: the good one is not stored either.
    WriteBytes(out + "/g05-f001.png", IndexedPng(2, 1, {3, 3}));
    // These three bytes are no PNG, so the picture cannot be read and there is nothing that
    // forcing could store.
    WriteBytes(out + "/g05-f000.png", {'n', 'o', 't'});
    CliRun damaged = RunCli({"import", path, out, "--force"});
    ExpectUntouched(damaged);
    EXPECT_NE(damaged.err.find("quillox-art: g05-f000.png: "), std::string::npos) << damaged.err;
    // The hint at --force may not appear, because forcing does not help with this kind of failure.
    EXPECT_EQ(damaged.err.find("--force writes"), std::string::npos) << damaged.err;

    // 300 pixels across reach beyond x = 128, which a frame cannot store.
    std::vector<uint16_t> row(300, 1);
    WriteBytes(dir / "long.png", IndexedPng(300, 1, row));
    CliRun wide =
        RunCli({"import", path, dir / "long.png", "--group", "5", "--frame", "1", "--force"});
    ExpectUntouched(wide);

    // 1100 rows of a single pixel: the height alone breaks the limit of 1024.
    WriteBytes(
        dir / "big.bmp",
        BuildBmp({std::vector<std::vector<uint32_t>>(1100, std::vector<uint32_t>(1, 0x0000FF))}));
    CliRun big = RunCli({"import", path, dir / "big.bmp", "--group", "5", "--frame", "1"});
    ExpectUntouched(big);
    EXPECT_NE(big.err.find("1 x 1100 pixels, more than 1024"), std::string::npos) << big.err;
}

TEST_F(ImportCommand, AFileThatIsNoRomImageIsWrittenOnlyWhenForced) {
    WriteBytes(dir / "p.png", IndexedPng(2, 1, {3, 3}));
    // Replacing "SEGA" at 0x100 is the only damage; tables and frames stay usable, so the forced
    // import below can still succeed.
    SetBytes(rom.image, 0x100, {'N', 'O', 'N', 'E'});
    WriteBytes(path, rom.image.bytes);
    // One call for each command that writes into a ROM; all of them must refuse with the same
    // message.
    const std::vector<std::string> writers[] = {
        {"import", path, dir / "p.png", "--group", "5", "--frame", "1"},
        {"palette", "import", path, "--group", "5", dir / "p.gpl"},
        {"checksum", path, "--fix"},
    };
    // The list above holds only the path of p.gpl, so it is enough that the file exists before the
    // loop runs.
    WriteText(dir / "p.gpl", "GIMP Palette\n255 255 255 white\n");
    for (const std::vector<std::string>& args : writers) {
        CliRun r = RunCli(args);
        ExpectUntouched(r);
        EXPECT_NE(r.err.find(": does not look like a 32X ROM image: it has no \"SEGA\" at offset "
                             "0x100; nothing was written"),
                  std::string::npos)
            << r.err;
    }
    CliRun forced =
        RunCli({"import", path, dir / "p.png", "--group", "5", "--frame", "1", "--force"});
    EXPECT_EQ(forced.code, 0) << forced.err;
    // A command that only reads accepts the file without being forced.
    EXPECT_EQ(RunCli({"info", path}).code, 0);
}

TEST_F(ImportCommand, UsageProblems) {
    Export();
    WriteBytes(dir / "p.png", IndexedPng(1, 1, {1}));
    // In order: a folder with a group, a folder with a numeric offset, a picture that no manifest
    // lists without group and frame, an offset that is no number, offset 0, a group above 79, and
    // no picture at all. A folder does take "--at inplace".
    const std::vector<std::string> cases[] = {
        {"import", path, out, "--group", "5"},
        {"import", path, out, "--at", "0x1000"},
        {"import", path, dir / "p.png"},
        {"import", path, dir / "p.png", "--group", "5", "--frame", "0", "--at", "start"},
        {"import", path, dir / "p.png", "--group", "5", "--frame", "0", "--at", "0"},
        {"import", path, dir / "p.png", "--group", "80", "--frame", "0"},
        {"import", path},
    };
    for (const std::vector<std::string>& args : cases) {
        CliRun r = RunCli(args);
        ExpectUntouched(r);
        EXPECT_NE(r.err.find("usage: quillox-art import"), std::string::npos) << r.err;
    }
    // Group 5 lists frames 0 and 1, so 2 is the first number out of range. That depends on the
    // ROM's table and is told by its own message.
    CliRun unlisted = RunCli({"import", path, dir / "p.png", "--group", "5", "--frame", "2"});
    ExpectUntouched(unlisted);
    EXPECT_NE(unlisted.err.find("group 5 lists 2 frames, no frame 2"), std::string::npos);
}

TEST_F(ImportCommand, ProgressOnlyOnATerminal) {
    Export();
    WriteBytes(out + "/g05-f000.png", IndexedPng(2, 1, {3, 3}));
    WriteBytes(out + "/g05-f001.png", IndexedPng(2, 1, {4, 4}));
    // The second argument makes RunCli present the error stream as a terminal.
    CliRun shown = RunCli({"import", path, out}, true);
    ASSERT_EQ(shown.code, 0) << shown.err;
    // The carriage return lets each count overwrite the one before; the newline comes after the
    // last picture.
    EXPECT_NE(shown.err.find("\rimporting picture 2 of 2\n"), std::string::npos) << shown.err;
    // Restores the ROM so that the quiet run starts from the same bytes.
    WriteBytes(path, rom.image.bytes);
    CliRun quiet = RunCli({"import", path, out}, false);
    EXPECT_TRUE(quiet.err.empty()) << quiet.err;
}

}  // namespace

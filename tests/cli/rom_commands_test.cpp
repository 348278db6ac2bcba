// Tests of the info, list, checksum and export commands.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_png.h"
#include "cli_rom.h"
#include "cli_run.h"
#include "io/manifest.h"
#include "rom/rom_file.h"

namespace {

// Runs the commands on a fixture ROM of 0x240000 bytes and checks exit codes, output and the files
// written. Tests that need other contents change rom.image in memory and have to write it to path
// before the command runs, since the command is given only the file. The exit code is 0 for
// success, 1 when checksum finds stale sums and 2 for refusals and failures. Exported PNGs are
// compared by palette index, because two slots may share one colour.
class RomCommands : public CliRomTest {};

TEST_F(RomCommands, InfoShowsSizeSumsNamesAndGroups) {
    CliRun r = RunCli({"info", path});
    ASSERT_EQ(r.code, 0) << r.err;
    char sum[8];
    std::snprintf(sum, sizeof sum, "0x%04X", SumOf(rom.image.bytes));
    EXPECT_NE(r.out.find("size           2359296 bytes (0x240000)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("checksum       ") + sum + " in the header, " + sum +
                         " computed: matches\n"),
              std::string::npos);
    // The end address is the offset of the last byte: 0x240000 - 1 = 0x23FFFF.
    EXPECT_NE(r.out.find("end address    0x23FFFF in the header, 0x23FFFF computed: matches"),
              std::string::npos);
    EXPECT_NE(r.out.find("domestic name  CLI FIXTURE DOMESTIC\n"), std::string::npos);
    EXPECT_NE(r.out.find("overseas name  CLI FIXTURE OVERSEAS\n"), std::string::npos);
    // A row holds the group, its table's offset, the number of frames and the palette's offset.
    // The leading newline ties the match to the start of a line.
    EXPECT_NE(r.out.find("\n    0  0x0804BC       2  0x0055F0\n"), std::string::npos);
    EXPECT_NE(r.out.find("\n    1  0x0914DC       2  0x005614\n"), std::string::npos);
    EXPECT_NE(r.out.find("\n    5  0x0D0270       2  0x005694\n"), std::string::npos);
    EXPECT_NE(r.out.find("\n   79  0x23CD7C       1  0x0055F0\n"), std::string::npos);
    EXPECT_TRUE(r.err.empty());
}

// A command leaves no ROM open behind it, in the stream or in the flag.
TEST_F(RomCommands, ACommandClosesTheRomItOpened) {
    for (const char* command : {"info", "verify"}) {
        ASSERT_EQ(RunCli({command, path}).code, 0) << command;
        EXPECT_EQ(ROM, nullptr) << command;
        EXPECT_FALSE(rom_open) << command;
    }
}

TEST_F(RomCommands, InfoShowsStaleSumsAndOddNameBytes) {
    SetBE16(rom.image, 0x18E, 0x1234);
    SetBE32(rom.image, 0x1A4, 0x0FFFFF);
    // These four bytes replace "CLI " at the start of the domestic name, so FIXTURE DOMESTIC
    // follows them directly. The two that cannot be printed appear as \x01 and \xFF.
    SetBytes(rom.image, 0x120, {'A', 0x01, 'B', 0xFF});
    WriteBytes(path, rom.image.bytes);
    CliRun r = RunCli({"info", path});
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("checksum       0x1234 in the header"), std::string::npos);
    EXPECT_NE(r.out.find("computed: differs\nend address    0x0FFFFF in the header, 0x23FFFF "
                         "computed: differs\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("domestic name  A\\x01B\\xFFFIXTURE DOMESTIC\n"), std::string::npos);
}

TEST_F(RomCommands, ListGivesEachFrameOfAGroup) {
    CliRun r = RunCli({"list", path, "--group", "5"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "group  frame  offset     bytes  left right   top bottom  spans\n"
              "    5      0  0x23E000     32    -3     2    -2      0      3\n"
              "    5      1  0x23E100     15     0     0     0      0      1\n");
    CliRun hex = RunCli({"list", path, "--group=0x5"});
    EXPECT_EQ(hex.out, r.out);
}

TEST_F(RomCommands, ListAsJson) {
    // Group 16 lists one frame twice, and both entries appear with the same offset, 0x23E000 =
    // 2351104.
    CliRun r = RunCli({"list", "--json", path, "--group", "16"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(
        r.out,
        "[\n  {\"group\": 16, \"frame\": 0, \"offset\": 2351104, \"bytes\": 32, \"left\": -3, "
        "\"right\": 2, \"top\": -2, \"bottom\": 0, \"spans\": 3},\n  {\"group\": 16, "
        "\"frame\": 1, \"offset\": 2351104, \"bytes\": 32, \"left\": -3, \"right\": 2, "
        "\"top\": -2, \"bottom\": 0, \"spans\": 3}\n]\n");
    CliRun all = RunCli({"list", "--json", path});
    // Groups 0, 1, 5, 9 and 16 list two frames, the others one.
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '{'), 80 + 5);
}

TEST_F(RomCommands, BadGroupsAndMissingFilesAreFailures) {
    // 80 is one past the last group, 79, and 0x is a prefix without digits.
    for (const char* g : {"80", "-1", "five", "0x", ""}) {
        CliRun r = RunCli({"list", path, "--group", g});
        EXPECT_EQ(r.code, 2) << g;
        EXPECT_NE(r.err.find("--group"), std::string::npos) << r.err;
    }
    CliRun missing = RunCli({"info", dir / "none.bin"});
    EXPECT_EQ(missing.code, 2);
    // rfind with position 0 tests only whether the message begins with this text.
    EXPECT_EQ(missing.err.rfind("quillox-art: " + dir / "none.bin" + ": ", 0), 0u);
}

TEST_F(RomCommands, ChecksumReportsAndFixes) {
    EXPECT_EQ(RunCli({"checksum", path}).code, 0);
    // A byte changed behind the header and the file one byte longer.
    SetBytes(rom.image, 0x300, {0x42});
    // The file is now 0x240001 bytes long, so its last offset is 0x240000, which the repaired
    // header must hold as 00 24 00 00.
    rom.image.bytes.push_back(0x77);
    WriteBytes(path, rom.image.bytes);
    CliRun stale = RunCli({"checksum", path});
    EXPECT_EQ(stale.code, 1);
    EXPECT_NE(stale.out.find("differs"), std::string::npos);
    std::vector<uint8_t> before = ReadBytes(path);
    EXPECT_EQ(before, rom.image.bytes);

    CliRun fixed = RunCli({"checksum", path, "--fix"});
    EXPECT_EQ(fixed.code, 0) << fixed.err;
    std::vector<uint8_t> after = ReadBytes(path);
    // The sum is computed from the repaired file and compared with the two header bytes, the high
    // byte first.
    uint16_t sum = SumOf(after);
    EXPECT_EQ(after[0x18E] * 256 + after[0x18F], sum);
    EXPECT_EQ(Slice(after, 0x1A4, 4), (std::vector<uint8_t>{0x00, 0x24, 0x00, 0x00}));
    EXPECT_EQ(RunCli({"checksum", path}).code, 0);
}

TEST_F(RomCommands, ChecksumOfAFileWithoutAHeaderIsAFailure) {
    // At 256 bytes the file ends before the checksum field at 0x18E, so there is no stored sum to
    // compare.
    WriteBytes(path, std::vector<uint8_t>(0x100, 0));
    CliRun r = RunCli({"checksum", path});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("too short"), std::string::npos);
    // Repairing it would write into a file that is no ROM image.
    CliRun fix = RunCli({"checksum", path, "--fix"});
    EXPECT_EQ(fix.code, 2);
    EXPECT_EQ(fix.err, "quillox-art: " + path +
                           ": does not look like a 32X ROM image: it is 256 bytes long, shorter "
                           "than its 512-byte header; nothing was written\n");
    EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>(0x100, 0));
}

TEST_F(RomCommands, ExportWritesExactIndicesAndSharedFramesOnce) {
    CliRun r = RunCli({"export", path, dir / "out"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;

    unsigned w = 0, h = 0;
    // PngIndices fills mode with the PNG's palette, which LodePNG allocates, so init has to come
    // before it and cleanup after the last use.
    LodePNGColorMode mode;
    lodepng_color_mode_init(&mode);
    std::vector<unsigned char> idx = PngIndices(dir / "out/g00-f000.png", w, h, mode);
    // The picture goes from left -3 to right 2, right not included, and from top -2 to bottom 0,
    // bottom included: 5 by 3.
    ASSERT_EQ(w, 5u);
    ASSERT_EQ(h, 3u);
    // Slot 9 stays 9 although its colour is slot 2's; the gap stays 0.
    EXPECT_EQ(idx, (std::vector<unsigned char>{1, 2, 3, 4, 0,  //
                                               0, 5, 0, 9, 1,  //
                                               0, 0, 0, 3, 4}));
    // LodePNG keeps four bytes for a palette entry, in the order red, green, blue, alpha, so byte
    // 4 * 3 + 2 is slot 3's blue. Its five blue bits are all set, and 31 * 8 = 248.
    ASSERT_GE(mode.palettesize, 16u);
    EXPECT_EQ(mode.palette[4 * 3 + 2], 248);  // slot 3 is blue 0x7C00
    EXPECT_EQ(mode.palette[4 * 0 + 3], 0);    // slot 0 transparent
    lodepng_color_mode_cleanup(&mode);

    Manifest m;
    std::vector<uint8_t> text = ReadBytes(dir / "out/manifest.json");
    std::string json(text.begin(), text.end());
    ASSERT_TRUE(ParseManifest(json, m).ok);
    EXPECT_EQ(m.format, "png");
    // Groups 0 and 16 share their table and their palette: one file for
    // their four entries. Group 5 draws frame 0 with another palette.
    int listedAsym = 0;
    for (const ManifestEntry& e : m.entries) {
        if (e.offset != rom.frameAt[0]) continue;
        listedAsym++;
        EXPECT_EQ(e.file, e.group == 5 ? "g05-f000.png" : "g00-f000.png");
        EXPECT_EQ(e.left, -3);
        EXPECT_EQ(e.right, 2);
        EXPECT_EQ(e.top, -2);
        EXPECT_EQ(e.bottom, 0);
    }
    EXPECT_EQ(listedAsym, 5);
    EXPECT_FALSE(std::filesystem::exists(dir / "out/g00-f001.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out/g16-f000.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "out/g05-f000.png"));
    // Sharing a picture saves files, not entries: a frame listed twice is still in the manifest
    // twice.
    EXPECT_EQ(m.entries.size(), 80u + 5);
}

TEST_F(RomCommands, ExportOneFrameAsBmp) {
    CliRun r =
        RunCli({"export", path, dir / "bmp", "--group", "5", "--frame", "0", "--format", "bmp"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<uint8_t> bmp = ReadBytes(dir / "bmp/g05-f000.bmp");
    // The 54 bytes before the pixels are the BMP headers, with the width at 18 and the height at
    // 22, low byte first. Colours are stored as blue, green, red, so {0, 0, 248} is red.
    ASSERT_EQ(bmp.size(), 54u + 3 * 16);  // 5 x 3, rows of 15 + 1 bytes
    EXPECT_EQ(bmp[18], 5);
    EXPECT_EQ(bmp[22], 3);
    // The last row in the file is the top row; its first pixel is slot 1, red.
    EXPECT_EQ(Slice(bmp, 54 + 2 * 16, 3), (std::vector<uint8_t>{0, 0, 248}));
    // The gap is the transparent grey.
    EXPECT_EQ(Slice(bmp, 54 + 16 + 3 * 2, 3), (std::vector<uint8_t>{200, 200, 200}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "bmp"),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(RomCommands, ExportProgressOnlyOnATerminal) {
    CliRun quiet = RunCli({"export", path, dir / "a", "--group", "5"}, false);
    EXPECT_TRUE(quiet.err.empty());
    // The second argument plays the terminal. Progress then goes to the error output, with a
    // carriage return that lets each count overwrite the one before, while the summary on the
    // standard output stays the same.
    CliRun shown = RunCli({"export", path, dir / "b", "--group", "5"}, true);
    EXPECT_NE(shown.err.find("\rexporting frame 2 of 2"), std::string::npos) << shown.err;
    // The summary after the folder's name (a Windows folder has a colon of its own).
    EXPECT_EQ(quiet.out.substr(quiet.out.find(": ")), shown.out.substr(shown.out.find(": ")));
}

TEST_F(RomCommands, ExportRefusals) {
    EXPECT_EQ(RunCli({"export", path, dir / "x", "--frame", "0"}).code, 2);
    EXPECT_EQ(RunCli({"export", path, dir / "x", "--format", "gif"}).code, 2);
    // Frames count from 0, so 2 is the first number that group 5 does not have.
    CliRun r = RunCli({"export", path, dir / "x", "--group", "5", "--frame", "2"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("group 5 lists 2 frames"), std::string::npos) << r.err;
    // A plain file stands where the export needs a folder, so sub cannot be made below it.
    WriteBytes(dir / "file", {1});
    CliRun blocked = RunCli({"export", path, dir / "file/sub"});
    EXPECT_EQ(blocked.code, 2);
    EXPECT_EQ(blocked.err.rfind("quillox-art: " + dir / "file/sub", 0), 0u) << blocked.err;
}

TEST_F(RomCommands, ExportLeavesOutFramesOutsideTheFile) {
    // Table entries hold 0x02000000 plus the file offset, so group 5's second entry now points 16
    // bytes past the end. The export still succeeds with the other frame and names this one on the
    // error output.
    SetBE32(rom.image, 0x0D0270 + 4, 0x02000000u + kCliRomSize + 0x10);
    WriteBytes(path, rom.image.bytes);
    CliRun r = RunCli({"export", path, dir / "o", "--group", "5"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("frame 1 of group 5: its offset"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "o/g05-f000.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "o/g05-f001.png"));
}

}  // namespace

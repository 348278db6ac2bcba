// Tests of the palette command: export, round trips in every format, import and refusals.
#include <gtest/gtest.h>

#include "cli_rom.h"
#include "cli_run.h"
#include "support/byte_order.h"

namespace {

// Exports and imports the palette of group 5 and checks the palette files, the messages and the
// whole ROM. The ROM stores slots 1 to 15 from this offset on, slot k at 2 * (k - 1) behind it,
// while a palette file also carries the transparent slot 0 in front. Tests compare the file at
// path with rom.image to see that nothing else changed.
constexpr int32_t kGroup5Palette = 0x5694;

class PaletteCommand : public CliRomTest {};

TEST_F(PaletteCommand, ExportWritesTheSixteenSlots) {
    CliRun r = RunCli({"palette", "export", path, "--group", "5", dir / "p.bin"});
    ASSERT_EQ(r.code, 0) << r.err;
    Bytes words = ReadBytes(dir / "p.bin");
    // The raw form is 16 big-endian words with slot 0 first, so slot k is word k here.
    ASSERT_EQ(words.size(), 32u);
    EXPECT_EQ(BE16(words, 0), 0x6739);  // the transparent slot
    for (int k = 1; k < 16; k++) EXPECT_EQ(BE16(words, 2 * k), kCliSlots[k]) << k;

    ASSERT_EQ(RunCli({"palette", "export", path, "--group", "0x5", dir / "p.pal"}).code, 0);
    Bytes jasc = ReadBytes(dir / "p.pal");
    // These 51 bytes are the three header lines and slots 0 to 2; the group was given in
    // hexadecimal this time.
    EXPECT_EQ(std::string(jasc.begin(), jasc.begin() + 51),
              "JASC-PAL\r\n0100\r\n16\r\n200 200 200\r\n248 0 0\r\n0 248 0\r\n");
    EXPECT_EQ(ReadBytes(path), rom.image.bytes);
}

TEST_F(PaletteCommand, EachFormatComesBackUnchanged) {
    // Each five-bit channel must survive the way out and back: 31 leaves as 248 and returns as 31.
    for (const char* ext : {".pal", ".gpl", ".act", ".bin"}) {
        const std::string file = dir / (std::string("p") + ext);
        ASSERT_EQ(RunCli({"palette", "export", path, "--group", "5", file}).code, 0) << ext;
        CliRun r = RunCli({"palette", "import", path, "--group", "5", file});
        ASSERT_EQ(r.code, 0) << ext << ": " << r.err;
        EXPECT_EQ(ReadBytes(path), rom.image.bytes) << ext;
    }
}

TEST_F(PaletteCommand, ImportWritesSlotsOneToFifteenAfterABackup) {
    // The first colour belongs to slot 0 and is not stored. White becomes 31 in each channel,
    // 0x7FFF, and blue 31 << 10, 0x7C00.
    WriteText(dir / "p.gpl",
              "GIMP Palette\nName: hack\n#\n  1   2   3 clear\n255 255 255 white\n"
              "  0   0 255 blue\n");
    CliRun r = RunCli({"palette", "import", path, "--group", "5", dir / "p.gpl"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("(shared with 1 other group)"), std::string::npos) << r.out;
    Bytes after = ReadBytes(path);
    EXPECT_EQ(BE16(after, kGroup5Palette), 0x7FFF);
    EXPECT_EQ(BE16(after, kGroup5Palette + 2), 0x7C00);
    // A file of fewer colours fills the rest with the transparent colour.
    for (int k = 3; k < 16; k++) EXPECT_EQ(BE16(after, kGroup5Palette + 2 * (k - 1)), 0x6739);
    // Only the 30 stored bytes changed.
    Bytes expected = rom.image.bytes;
    // Takes over the 30 palette bytes checked above, so that a difference anywhere else still
    // fails.
    for (int i = 0; i < 30; i++) expected[kGroup5Palette + i] = after[kGroup5Palette + i];
    EXPECT_EQ(after, expected);
    EXPECT_EQ(ReadBytes(path + ".bak"), rom.image.bytes);
}

TEST_F(PaletteCommand, RefusalsWriteNothing) {
    WriteBytes(dir / "odd.bin", {1, 2, 3});
    // In order: no group, an unknown action, an unknown extension, a group above 79, a missing
    // palette file, a raw file of three bytes and a missing ROM.
    const std::vector<std::string> cases[] = {
        {"palette", "export", path, dir / "p.pal"},
        {"palette", "show", path, "--group", "5", dir / "p.pal"},
        {"palette", "export", path, "--group", "5", dir / "p.txt"},
        {"palette", "import", path, "--group", "80", dir / "p.pal"},
        {"palette", "import", path, "--group", "5", dir / "missing.pal"},
        {"palette", "import", path, "--group", "5", dir / "odd.bin"},
        {"palette", "import", dir / "none.bin", "--group", "5", dir / "odd.bin"},
    };
    for (const std::vector<std::string>& args : cases) {
        CliRun r = RunCli(args);
        EXPECT_EQ(r.code, 2) << args[1] << " " << args.back();
        EXPECT_EQ(r.err.rfind("quillox-art", 0), 0u) << r.err;
        EXPECT_EQ(ReadBytes(path), rom.image.bytes);
        EXPECT_FALSE(FileExists(path + ".bak"));
        EXPECT_FALSE(FileExists(dir / "p.pal"));
    }
}

}  // namespace

// Tests of the verify command: a sound ROM, each kind of damage, and an unreadable ROM.
#include <gtest/gtest.h>

#include "cli_rom.h"
#include "cli_run.h"

namespace {

// Puts one kind of damage at a time into a ROM and checks that the verify command names it with
// its place. The fixture's Verify writes the image in memory to rom.bin before it runs the
// command, so a change to rom needs no other step to take effect. The exit code tells the outcomes
// apart: 0 for no problems, 1 for problems, which go to the standard output, and 2 for a ROM that
// cannot be read. Table entries hold kBase plus a file offset.
constexpr uint32_t kBase = 0x02000000;

class VerifyCommand : public testing::Test {
protected:
    void SetUp() override { rom = MakeCliRom(); }
    CliRun Verify() {
        WriteBytes(dir / "rom.bin", rom.image.bytes);
        return RunCli({"verify", dir / "rom.bin"});
    }
    // Points entry `entry` of the table at `table` to file offset `at`.
    void Point(int32_t table, int entry, uint32_t at) {
        SetBE32(rom.image, table + 4 * entry, kBase + at);
    }
    TempDir dir;
    CliRom rom;
};

TEST_F(VerifyCommand, ASoundRomPasses) {
    CliRun r = Verify();
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, dir / "rom.bin" + ": no problems found\n");
}

TEST_F(VerifyCommand, EachDamageIsNamed) {
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so a damage reaches the
        // ROM through its argument alone.
        void (*damage)(CliRom&);
        const char* says;
    };
    // Of two overlapping ranges, the one that starts first is named first, and the header comes
    // first when both start at 0. In the first case frame 1 starts at 23E000 + 24 = 23E018, inside
    // the 32 bytes of frame 0.
    const Case cases[] = {
        {"frames overlap",
         [](CliRom& r) { SetBE32(r.image, 0x0D0270 + 4, kBase + r.frameAt[0] + 24); },
         "Frame 0 of group 0 (23E000..23E01F) overlaps frame 1 of group 5 (23E018.."},
        {"a frame over a palette", [](CliRom& r) { SetBE32(r.image, 0x0DFD24, kBase + 0x5600); },
         "The palette of group 0 (0055F0..00560D) overlaps frame 0 of group 7 (005600.."},
        {"a frame over the header", [](CliRom& r) { SetBE32(r.image, 0x0DFD24, kBase + 0x1F8); },
         "The ROM header (000000..0001FF) overlaps frame 0 of group 7 (0001F8.."},
        {"a frame over a table", [](CliRom& r) { SetBE32(r.image, 0x0DFD24, kBase + 0x0D0268); },
         "Frame 0 of group 7 (0D0268..0D0296) overlaps the pointer table of group 5 "
         "(0D0270..0D027B)"},
        {"a frame at offset 0", [](CliRom& r) { SetBE32(r.image, 0x0F965C, kBase); },
         "The ROM header (000000..0001FF) overlaps frame 0 of group 8 (000000..00000D)"},
        {"a frame beyond the file",
         [](CliRom& r) { SetBE32(r.image, 0x0F965C, kBase + kCliRomSize + 2); },
         "Frame 0 of group 8 at 240002 lies outside the file"},
        {"a frame cut off by the end",
         [](CliRom& r) {
             // Eight pixels promised, two in the file.
             std::vector<uint8_t> cut = FrameBytes(0, 8, 0, 0, {{0, 8, 0, {1, 2}}});
             // 14 bytes hold the 8-byte frame header, the 4 bytes that open the span and two
             // pixels. Placed at 240000 - 14 = 23FFF2, they end exactly with the file.
             cut.resize(14);
             SetBytes(r.image, kCliRomSize - 14, cut);
             SetBE32(r.image, 0x0F965C, kBase + kCliRomSize - 14);
         },
         "Frame 0 of group 8 at 23FFF2 runs past the end of the file without its end mark"},
        {"too many spans",
         [](CliRom& r) {
             // One span more than the 500 allowed, each without pixels so that it takes only 4
             // bytes.
             std::vector<SpanBytes> spans(501, SpanBytes{2, 2, 0, {}});
             SetBytes(r.image, r.frameAt[0] + 0x200, FrameBytes(0, 2, 0, 0, spans));
             SetBE32(r.image, 0x0F965C, kBase + r.frameAt[0] + 0x200);
         },
         "Frame 0 of group 8 at 23E200 has more than 500 spans"},
    };
    for (const Case& c : cases) {
        // A fresh ROM for each case keeps the damages from adding up.
        rom = MakeCliRom();
        c.damage(rom);
        CliRun r = Verify();
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_EQ(r.out.rfind(dir / "rom.bin" + ": ", 0), 0u);
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(" found\n"), std::string::npos);
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
}

TEST_F(VerifyCommand, TablesOutsideAShortFile) {
    // The file now ends before group 65's table at 0x2034B4 and before the frames at 0x23E000.
    rom.image.bytes.resize(0x200000);
    CliRun r = Verify();
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("The pointer table of group 65 at 2034B4 lies outside the file\n"),
              std::string::npos)
        << r.out;
    // The frames all groups list lie behind the end now too, each told once.
    EXPECT_NE(r.out.find("Frame 0 of group 0 at 23E000 lies outside the file\n"),
              std::string::npos);
    EXPECT_EQ(r.out.find("of group 16 at 23E000"), std::string::npos);
}

TEST_F(VerifyCommand, AnUnreadableRomIsAFailureNotAProblem) {
    CliRun r = RunCli({"verify", dir / "none.bin"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty());
}

}  // namespace

// The demo ROM's art out as sheets and back, every frame of every group.
#if defined(QUILLOX_DEMO_ROM_TOOL)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cli_run.h"
#include "support/files.h"

namespace {

// Runs an external tool to write a demo ROM, exports its art as one sheet per group and stores
// each of the 80 sheets back over its frames in place. The imports all work on the same file, so
// the one comparison behind the loop covers them together.
TEST(DemoSheets, EverySheetStoredOverItsFramesLeavesTheRomByteForByte) {
    TempDir dir;
    const std::string rom = dir / "demo.bin";
    const std::string command = std::string("\"") + QUILLOX_DEMO_ROM_TOOL + "\" \"" + rom + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Bytes original = ReadBytes(rom);
    CliRun e = RunCli({"export", rom, dir / "sheets", "--sheet"});
    ASSERT_EQ(e.code, 0) << e.err;
    EXPECT_TRUE(e.err.empty()) << e.err;
    EXPECT_EQ(e.out, dir / "sheets" + ": 80 files for 401 frames, and manifest.json\n");
    for (int g = 0; g < 80; g++) {
        char name[32];
        std::snprintf(name, sizeof name, "sheets/g%02d-sheet.png", g);
        CliRun r = RunCli({"import", rom, dir / name, "--at", "inplace"});
        ASSERT_EQ(r.code, 0) << name << ": " << r.err;
    }
    EXPECT_EQ(ReadBytes(rom), original);
    CliRun again = RunCli({"import", rom, dir / "sheets"});
    EXPECT_EQ(again.code, 0);
    // With the ROM unchanged, the folder import must find no changed picture, so its output may
    // not speak of a store.
    EXPECT_EQ(again.out.find("stored"), std::string::npos) << again.out;
}

}  // namespace
#endif

// Tests of the command-line tool on a read-only ROM.
// A ROM the user may not write (an original kept read-only): the commands
// that only read work on it, those that write say why they cannot. Run as
// an unprivileged user, since root ignores file modes.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "cli_rom.h"
#include "cli_run.h"
#include "support/pix_fixtures.h"

namespace {

TEST(ReadOnlyRom, ReadingCommandsWorkAndWritingOnesSayWhy) {
    TempDir dir;
    chmod(dir.path.c_str(), 0777);
    const std::string rom = dir / "original.bin";
    const Bytes bytes = MakeCliRom().image.bytes;
    WriteBytes(rom, bytes);
    chmod(rom.c_str(), 0444);

    const std::string out = dir / "out";
    // Exit code of the child: 0, or the number of the first case that failed.
    const int failed = RunInChild(
        [&] {
            const std::vector<std::string> reading[] = {
                {"info", rom},
                {"list", rom, "--group", "5"},
                {"verify", rom},
                {"checksum", rom},
                {"export", rom, out},
                {"patch", rom, rom, out + ".bps"},
                {"palette", "export", rom, "--group", "5", out + ".pal"},
            };
            int n = 0;
            for (const std::vector<std::string>& args : reading) {
                n++;
                if (RunCli(args).code != 0) return n;
            }
            const std::vector<std::string> writing[] = {
                {"checksum", rom, "--fix"},
                {"import", rom, out + "/g05-f001.png"},
                {"palette", "import", rom, "--group", "5", out + ".pal"},
            };
            for (const std::vector<std::string>& args : writing) {
                n++;
                CliRun r = RunCli(args);
                if (r.code != 2 ||
                    r.err != "quillox-art: " + rom +
                                 ": cannot be opened for reading and writing: Permission denied\n")
                    return n;
            }
            return 0;
        },
        0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(ReadBytes(rom), bytes);
    EXPECT_TRUE(FileExists(out + "/manifest.json"));
    EXPECT_FALSE(FileExists(rom + ".bak"));
}

}  // namespace
#endif

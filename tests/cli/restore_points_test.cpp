// The tool's commands that write the ROM in place back it up as the editor
// does: the first ever to ROM.bak, which stays as it is, every later one to
// a dated copy beside it, which the output names; of those the newest ten
// stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cli_rom.h"
#include "cli_run.h"
#include "support/png_builder.h"

namespace {

// Runs writing commands on a fixture ROM and compares the backup each one names with the bytes it
// should hold. BackupNamed takes the path from the command's output and DatedCopies looks in the
// folder itself, so the output and the disk are checked against each other. The pattern has to
// match a whole name: rom.bin.2021-02-01-000000.bak passes, with or without a number such as -1
// before .bak, but rom.bin.bak does not.
const std::regex kDated(R"(rom\.bin\.\d{4}-\d{2}-\d{2}-\d{6}(-[1-9]\d*)?\.bak)");

std::vector<std::string> DatedCopies(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (std::regex_match(name, kDated)) names.push_back(name);
    }
    // A directory is listed in no set order. The zero-padded dates make text order the order of
    // age for copies of different seconds, so the oldest comes first.
    std::sort(names.begin(), names.end());
    return names;
}

// The copy a command's output says it made.
std::string BackupNamed(const std::string& out) {
    const std::string lead = "backup of the ROM as it was: ";
    const size_t at = out.find(lead);
    if (at == std::string::npos) return std::string();
    // When no newline follows, end is npos and substr stops at the end of the output.
    const size_t end = out.find('\n', at);
    return out.substr(at + lead.size(), end - at - lead.size());
}

// Two pixels of slot 3, as a 4-bit indexed PNG.
Bytes TwoPixels() {
    PngSpec layout;
    layout.width = 2;
    layout.height = 1;
    layout.bitDepth = 4;
    layout.colorType = 3;
    for (int k = 0; k < 16; k++) layout.palette.push_back({uint8_t(k * 8), 0, 0});
    layout.transparency = {0};
    layout.samples = {3, 3};
    return BuildPng(layout);
}

using RestorePoints = CliRomTest;

TEST_F(RestorePoints, EachWritingCommandBacksUpTheRomAsItWasBeforeIt) {
    WriteText(dir / "p.gpl", "GIMP Palette\nName: hack\n#\n255 255 255 white\n");
    WriteBytes(dir / "p.png", TwoPixels());
    // Each command must change the ROM, as checked below. The last import therefore goes to group
    // 3, since group 5 has been given the same colour already.
    const std::vector<std::string> commands[] = {
        {"palette", "import", path, "--group", "5", dir / "p.gpl"},
        {"import", path, dir / "p.png", "--group", "5", "--frame", "1"},
        {"checksum", path, "--fix"},
        {"palette", "import", path, "--group", "3", dir / "p.gpl"},
    };
    std::vector<std::string> made;
    for (const std::vector<std::string>& args : commands) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const Bytes atStart = ReadBytes(path);
        CliRun r = RunCli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string backup = BackupNamed(r.out);
        ASSERT_FALSE(backup.empty()) << r.out;
        EXPECT_EQ(ReadBytes(backup), atStart);
        EXPECT_NE(ReadBytes(path), atStart) << "nothing was written";
        EXPECT_EQ(ReadBytes(path + ".bak"), rom.image.bytes) << "the first backup was replaced";
        made.push_back(backup);
    }
    EXPECT_EQ(made[0], path + ".bak");
    const std::vector<std::string> dated = DatedCopies(dir.path);
    ASSERT_EQ(dated.size(), 3u);
    // made[0] is rom.bin.bak, which kDated does not match, so the comparison starts at 1.
    for (size_t i = 1; i < made.size(); i++) {
        EXPECT_NE(std::find(dated.begin(), dated.end(),
                            std::filesystem::path(made[i]).filename().string()),
                  dated.end())
            << made[i];
    }
}

TEST_F(RestorePoints, TheNewestTenDatedCopiesStay) {
    // With ROM.bak already there, the import has to make a dated copy.
    WriteBytes(path + ".bak", {'o', 'l', 'd'});
    // January to October 2021 make ten copies. The import adds an eleventh, so January goes and
    // February becomes the first.
    for (int month = 1; month <= 10; month++) {
        const std::string name = "rom.bin.2021-" + std::string(month < 10 ? "0" : "") +
                                 std::to_string(month) + "-01-000000.bak";
        WriteBytes(dir / name, {'o', 'l', 'd'});
    }
    WriteText(dir / "p.gpl", "GIMP Palette\nName: hack\n#\n255 255 255 white\n");
    CliRun r = RunCli({"palette", "import", path, "--group", "5", dir / "p.gpl"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> dated = DatedCopies(dir.path);
    ASSERT_EQ(dated.size(), 10u);
    EXPECT_EQ(dated.front(), "rom.bin.2021-02-01-000000.bak") << "the oldest went";
    EXPECT_EQ(ReadBytes(BackupNamed(r.out)), rom.image.bytes);
    EXPECT_EQ(ReadBytes(path + ".bak"), (Bytes{'o', 'l', 'd'}));
}

}  // namespace

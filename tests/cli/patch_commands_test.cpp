// Tests of the patch and apply commands, their failures and usage, and every command's help.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "support/rom_builder.h"

namespace {

// Checks the patch and apply commands on files in a temporary folder, followed by the help and
// version output. The fixture writes an original and a modified ROM and keeps both in memory.
// Tests build a patch from the two files, apply it and compare out.bin with the image in memory,
// or give wrong input and expect exit code 2 with a message that tells the cause.
class PatchCommands : public testing::Test {
protected:
    void SetUp() override {
        original = MakeRomImage(0x3000, 0xA5);
        SetBytes(original, 0x100, {'S', 'E', 'G', 'A'});
        modified = original;
        SetBytes(modified, 0x1234, {1, 2, 3, 4, 5});
        SetBE32(modified, 0x2000, 0xDEADBEEF);
        // The modified file is 0x100 bytes longer, so a patch has to carry data past the end of
        // its source as well as changes inside it.
        modified.bytes.resize(0x3100, 0x11);
        ASSERT_TRUE(WriteBytes(dir / "orig.bin", original.bytes));
        ASSERT_TRUE(WriteBytes(dir / "mod.bin", modified.bytes));
    }
    TempDir dir;
    RomImage original, modified;
};

TEST_F(PatchCommands, PatchThenApplyGivesTheModifiedFileForBothFormats) {
    // The capital letters check that the format is chosen without regard to the case of the
    // extension.
    for (const char* name : {"hack.ips", "hack.BPS"}) {
        CliRun made = RunCli({"patch", dir / "orig.bin", dir / "mod.bin", dir / name});
        ASSERT_EQ(made.code, 0) << made.err;
        EXPECT_TRUE(made.err.empty());
        // In the second round out.bin already exists from the first and has to be replaced.
        CliRun applied = RunCli({"apply", dir / "orig.bin", dir / name, dir / "out.bin"});
        ASSERT_EQ(applied.code, 0) << applied.err;
        EXPECT_EQ(ReadBytes(dir / "out.bin"), modified.bytes) << name;
        EXPECT_EQ(ReadBytes(dir / "orig.bin"), original.bytes);
    }
}

TEST_F(PatchCommands, BpsSizeIsToldAgainstTheLinearForm) {
    // The fixed seed gives the same noise on each run. The second file has 40 bytes put in at
    // 5000, so all that follows is shifted by 40 and matches nothing at its own offset.
    std::mt19937 rng(5);
    std::vector<uint8_t> noise(200000), inserted(200000 + 40);
    for (uint8_t& b : noise) b = uint8_t(rng());
    std::copy(noise.begin(), noise.begin() + 5000, inserted.begin());
    for (int i = 0; i < 40; i++) inserted[5000 + i] = uint8_t(i);
    std::copy(noise.begin() + 5000, noise.end(), inserted.begin() + 5040);
    ASSERT_TRUE(WriteBytes(dir / "noise.bin", noise));
    ASSERT_TRUE(WriteBytes(dir / "inserted.bin", inserted));

    CliRun made = RunCli({"patch", dir / "noise.bin", dir / "inserted.bin", dir / "p.bps"});
    ASSERT_EQ(made.code, 0) << made.err;
    const std::string patch = dir / "p.bps";
    const size_t bytes = ReadBytes(patch).size();
    // So small a patch is possible only if the shifted 195000 bytes are copied from their old
    // place in the source instead of being written out.
    EXPECT_LT(bytes, 200u);
    std::istringstream lines(made.out);
    std::string first, second, more;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first, patch + ": BPS patch of " + std::to_string(bytes) + " bytes");
    // Ends right before the number, so that the rest of the line starts with digits; std::stoul
    // reads them and stops at the space.
    const std::string lead = patch + ": a linear patch would be ";
    // Has to stop the test on a mismatch, because std::stoul throws when it finds no number.
    ASSERT_EQ(second.rfind(lead, 0), 0u) << made.out;
    // The 195000 bytes behind the insertion go literally in the linear form.
    EXPECT_GT(std::stoul(second.substr(lead.size())), 195000u) << second;
    EXPECT_NE(second.find(" bytes; this one is under 0.1% of it"), std::string::npos) << second;
    // The output is these two lines and no third.
    EXPECT_FALSE(std::getline(lines, more));
    ASSERT_EQ(RunCli({"apply", dir / "noise.bin", patch, dir / "out.bin"}).code, 0);
    EXPECT_EQ(ReadBytes(dir / "out.bin"), inserted);

    // Between equal files nothing has moved, so the linear form is no larger and the share is
    // 100.0%.
    CliRun same = RunCli({"patch", dir / "noise.bin", dir / "noise.bin", dir / "same.bps"});
    ASSERT_EQ(same.code, 0) << same.err;
    EXPECT_NE(same.out.find("same.bps: a linear patch would be "), std::string::npos) << same.out;
    EXPECT_NE(same.out.find("this one is 100.0% of it"), std::string::npos) << same.out;
    // IPS has no command that copies from the source, so no comparison is printed for it.
    CliRun ips = RunCli({"patch", dir / "noise.bin", dir / "inserted.bin", dir / "p.ips"});
    ASSERT_EQ(ips.code, 0) << ips.err;
    EXPECT_EQ(ips.out.find("linear"), std::string::npos) << ips.out;
}

TEST_F(PatchCommands, ApplyTellsTheFormatByTheBytesNotTheName) {
    ASSERT_EQ(RunCli({"patch", dir / "orig.bin", dir / "mod.bin", dir / "p.bps"}).code, 0);
    // Name and content now disagree; choosing the format by the extension would make the next call
    // fail.
    std::filesystem::rename(dir / "p.bps", dir / "p.ips");
    ASSERT_EQ(RunCli({"apply", dir / "orig.bin", dir / "p.ips", dir / "out.bin"}).code, 0);
    EXPECT_EQ(ReadBytes(dir / "out.bin"), modified.bytes);
}

TEST_F(PatchCommands, BpsForAnotherFileWritesNothingAndSaysWhy) {
    ASSERT_EQ(RunCli({"patch", dir / "orig.bin", dir / "mod.bin", dir / "p.bps"}).code, 0);
    // A BPS patch records the size and checksum of its source, and mod.bin differs from orig.bin
    // in both.
    CliRun r = RunCli({"apply", dir / "mod.bin", dir / "p.bps", dir / "out.bin"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(dir / "p.bps"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bin"));
}

TEST_F(PatchCommands, FailuresNameTheFileAndTheCause) {
    // The message must start with the path in file and contain the words in cause.
    struct Case {
        std::vector<std::string> args;
        std::string file;
        std::string cause;
    };
    ASSERT_TRUE(WriteBytes(dir / "junk.ips", {'J', 'U', 'N', 'K'}));
    // The fourth case has two faults, a junk patch and an output that is also the input. The
    // message must be about the output, so that check comes before the patch is judged.
    const Case cases[] = {
        {{"patch", dir / "none.bin", dir / "mod.bin", dir / "p.ips"},
         dir / "none.bin",
         "No such file"},
        {{"apply", dir / "orig.bin", dir / "none.ips", dir / "out.bin"},
         dir / "none.ips",
         "No such file"},
        {{"apply", dir / "orig.bin", dir / "junk.ips", dir / "out.bin"},
         dir / "junk.ips",
         "not an IPS or BPS patch"},
        {{"apply", dir / "orig.bin", dir / "junk.ips", dir / "orig.bin"},
         dir / "orig.bin",
         "elsewhere"},
        {{"patch", dir / "orig.bin", dir / "mod.bin", dir / "nodir/p.ips"},
         dir / "nodir/p.ips",
         "No such file"},
    };
    for (const Case& c : cases) {
        CliRun r = RunCli(c.args);
        EXPECT_EQ(r.code, 2) << c.file;
        // With position 0, rfind matches only at the start of the text.
        EXPECT_EQ(r.err.rfind("quillox-art: " + c.file + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.cause), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // One case named orig.bin as its output, so this shows that the refusal came before any write.
    EXPECT_EQ(ReadBytes(dir / "orig.bin"), original.bytes);
}

TEST_F(PatchCommands, UsageProblemsExitWithTwoAndTheUsageLine) {
    // In order: an extension that names no format, a missing output, one argument too many, an
    // option that apply does not take, and no command at all.
    const std::vector<std::vector<std::string>> cases = {
        {"patch", dir / "orig.bin", dir / "mod.bin", dir / "p.txt"},
        {"patch", dir / "orig.bin", dir / "mod.bin"},
        {"apply", "a", "b", "c", "d"},
        {"apply", "--fix", "a", "b", "c"},
        {},
    };
    for (const auto& args : cases) {
        CliRun r = RunCli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("usage"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "p.txt"));
    CliRun unknown = RunCli({"frobnicate"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("no command frobnicate"), std::string::npos) << unknown.err;
}

TEST(CliHelp, EveryCommandDescribesItself) {
    CliRun all = RunCli({"--help"});
    ASSERT_EQ(all.code, 0);
    for (const char* name : {"patch", "apply"}) {
        // The spaces around the name tie the match to the command's own line in the list and not
        // to a mention elsewhere.
        EXPECT_NE(all.out.find(std::string("  ") + name + " "), std::string::npos) << name;
        CliRun one = RunCli({name, "--help"});
        EXPECT_EQ(one.code, 0);
        EXPECT_EQ(one.out.rfind(std::string("usage: quillox-art ") + name, 0), 0u) << one.out;
        // Both ways of asking must print the same text.
        EXPECT_EQ(RunCli({"help", name}).out, one.out);
    }
}

// The editor's About box and version block carry the same number.
TEST(CliHelp, NamesTheVersion) {
    CliRun r = RunCli({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "quillox-art 3.00\n");
    EXPECT_EQ(r.err, "");
    EXPECT_NE(RunCli({"--help"}).out.find("'quillox-art --version'"), std::string::npos);
}

}  // namespace

// What the tool takes for input it must not trust: a folder named as a
// file, files the user may not write, an entry that points at offset 0,
// and what it says of the header after an import.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_rom.h"
#include "cli_run.h"
#include "support/pix_fixtures.h"
#include "support/png_builder.h"

namespace {

namespace fs = std::filesystem;

// Replaces the whole permission set instead of adding to it. This overload throws when the change
// fails, so a test cannot carry on with a mode it did not get.
void SetMode(const std::string& path, fs::perms mode) {
    fs::permissions(path, mode);
}

class BadInput : public CliRomTest {};

TEST_F(BadInput, EveryCommandRefusesAFolderForTheRom) {
    const std::string folder = dir / "folder";
    std::filesystem::create_directory(folder);
    // Real pictures and a real patch are made first, so in the cases that name them the folder is
    // the only thing wrong with the command.
    CliRun e = RunCli({"export", path, dir / "out", "--group", "5"});
    ASSERT_EQ(e.code, 0) << e.err;
    CliRun p = RunCli({"patch", path, path, dir / "same.bps"});
    ASSERT_EQ(p.code, 0) << p.err;
    const std::vector<std::vector<std::string>> cases = {
        {"info", folder},
        {"list", folder},
        {"list", folder, "--json"},
        {"verify", folder},
        {"checksum", folder},
        {"checksum", folder, "--fix"},
        {"export", folder, dir / "x"},
        {"import", folder, dir / "out"},
        {"import", folder, dir / "out/g05-f000.png"},
        {"palette", "export", folder, "--group", "5", dir / "x.pal"},
        {"palette", "import", folder, "--group", "5", dir / "x.pal"},
        {"apply", folder, dir / "same.bps", dir / "x.bin"},
        {"patch", folder, path, dir / "x.bps"},
        {"patch", path, folder, dir / "x.ips"},
    };
    for (const std::vector<std::string>& args : cases) {
        CliRun r = RunCli(args);
        EXPECT_EQ(r.code, 2) << args[0] << " " << args[1];
        // The palette import case names dir/x.pal, which nothing has made, yet the folder is what
        // must be reported: the ROM argument is judged before the other input. Comparing all of
        // err also rules out a second message.
        EXPECT_EQ(r.err, "quillox-art: " + folder + ": is a folder, not a file\n") << args[0];
        EXPECT_TRUE(r.out.empty()) << args[0] << ": " << r.out;
    }
    EXPECT_FALSE(FileExists(dir / "x"));
    EXPECT_FALSE(FileExists(dir / "x.pal"));
    EXPECT_FALSE(FileExists(dir / "x.bin"));
    EXPECT_FALSE(FileExists(dir / "x.bps"));
    EXPECT_FALSE(FileExists(dir / "x.ips"));
    // The folder itself must stay empty too, so no backup or temporary file may be left in it.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Each command that writes a file, with the file it writes.
struct Writer {
    std::vector<std::string> args;
    // The one file CheckWriters plants and compares. An export writes several, so the two export
    // writers each name a different one.
    std::string target;
};

// A read-only target is refused, named, and left as it was; --force
// replaces it. Checked as the caller runs (as root here, the file's mode
// decides) and, where there are users, as an unprivileged one (the system
// refuses the open).
int CheckWriters(const std::vector<Writer>& writers) {
    // The answer is 0 when all writers behave, otherwise it tells the step and the writer, counted
    // from 1: n for a refusal with the wrong code or a changed file, 100 + n when the target could
    // not be planted, 200 + n for a wrong message, 300 + n when --force failed or changed nothing.
    // So 204 is the fourth writer's message.
    const Bytes kept = {'k', 'e', 'p', 't'};
    int n = 0;
    for (const Writer& w : writers) {
        n++;
        if (!WriteBytes(w.target, kept)) return 100 + n;
        // The mode comes after the bytes, because a file already at 0444 would turn away an
        // unprivileged writer.
        SetMode(w.target, fs::perms(0444));
        CliRun refused = RunCli(w.args);
        if (refused.code != 2 || ReadBytes(w.target) != kept) return n;
        // rfind with position 0 can match only at the start, so this is a prefix test. The path
        // and the reason between prefix and ending are left open.
        if (refused.err.rfind("quillox-art: ", 0) != 0 ||
            refused.err.find("; nothing was written (--force replaces it)\n") ==
                std::string::npos) {
            return 200 + n;
        }
        std::vector<std::string> forced = w.args;
        forced.push_back("--force");
        // The planted bytes are not what a command would produce, so finding them again means
        // --force answered 0 without writing.
        if (RunCli(forced).code != 0 || ReadBytes(w.target) == kept) return 300 + n;
        std::filesystem::remove(w.target);
    }
    return 0;
}

TEST_F(BadInput, NoWritingCommandReplacesAReadOnlyFileUnlessForced) {
    // The unprivileged run needs to enter and write the folder and to open the ROM. With tighter
    // modes it could be refused for those, and the target's own mode would go untested.
    SetMode(dir.path, fs::perms(0777));
    SetMode(path, fs::perms(0666));
    // A patch from the ROM to itself: applying it gives the ROM's own bytes, which differ from the
    // planted ones.
    ASSERT_EQ(RunCli({"patch", path, path, dir / "same.bps"}).code, 0);
    SetMode(dir / "same.bps", fs::perms(0644));
    // The writers of a run, each writing into a folder of its own.
    auto writers = [&](const std::string& base) {
        const std::string folder = dir / base;
        std::filesystem::create_directory(folder);
        SetMode(folder, fs::perms(0777));
        const std::string out = folder + "/out";
        return std::vector<Writer>{
            {{"apply", path, dir / "same.bps", folder + "/applied.bin"}, folder + "/applied.bin"},
            {{"patch", path, path, folder + "/again.ips"}, folder + "/again.ips"},
            {{"palette", "export", path, "--group", "5", folder + "/slots.pal"},
             folder + "/slots.pal"},
            {{"export", path, out + "1", "--group", "5"}, out + "1/g05-f001.png"},
            {{"export", path, out + "2", "--group", "5"}, out + "2/manifest.json"},
        };
    };
    // Each run gets its own folders, so files that the first run leaves behind cannot get in the
    // way of the unprivileged one.
    const std::vector<Writer> asRoot = writers("root");
    const std::vector<Writer> asUser = writers("user");
    // CheckWriters plants its target before the export runs, so the export's folder has to exist
    // already, open to both users.
    for (const char* sub : {"root/out1", "root/out2", "user/out1", "user/out2"}) {
        std::filesystem::create_directory(dir / sub);
        SetMode(dir / sub, fs::perms(0777));
    }
    EXPECT_EQ(CheckWriters(asRoot), 0);
#ifndef _WIN32
    EXPECT_EQ(RunInChild([&] { return CheckWriters(asUser); }), 0);
#endif
}

#ifndef _WIN32
TEST_F(BadInput, AReadOnlyRomIsNotWrittenEvenByTheSuperuser) {
    SetMode(path, fs::perms(0444));
    const std::vector<std::vector<std::string>> cases = {
        {"checksum", path, "--fix"},
        {"palette", "import", path, "--group", "5", dir / "slots.pal"},
        {"import", path, dir / "out/g05-f001.png"},
    };
    // The ROM is already read-only here, so these two exports also show that reading commands
    // accept it. They make the files the cases name, which leaves the ROM's mode as the only
    // reason to refuse.
    ASSERT_EQ(RunCli({"export", path, dir / "out", "--group", "5"}).code, 0);
    ASSERT_EQ(RunCli({"palette", "export", path, "--group", "5", dir / "slots.pal"}).code, 0);
    for (const std::vector<std::string>& args : cases) {
        CliRun r = RunCli(args);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_EQ(r.err, "quillox-art: " + path + ": the file is read-only; nothing was written\n")
            << args[0];
    }
    EXPECT_EQ(ReadBytes(path), rom.image.bytes);
    // The refusal has to come before a backup is made.
    EXPECT_FALSE(FileExists(path + ".bak"));
}
#endif

constexpr int32_t kGroup8Table = 0x0F965C;
constexpr int32_t kGroup12Table = 0x103C84;

TEST_F(BadInput, AnEntryAtOffsetZeroIsReadThere) {
    // The word less kRomBase is 0 and its top byte is 0x02, not 0xFF, so it decodes to a plain
    // entry with offset 0 and does not end the table.
    SetBE32(rom.image, kGroup8Table, 0x02000000u);
    // An empty table lists its entry 0 as 0 too, but names no frame.
    SetBE32(rom.image, kGroup12Table, 0xFF000000u);
    WriteBytes(path, rom.image.bytes);
    CliRun list = RunCli({"list", path, "--json"});
    ASSERT_EQ(list.code, 0) << list.err;
    EXPECT_NE(list.out.find("{\"group\": 8, \"frame\": 0, \"offset\": 0, \"bytes\": 14,"),
              std::string::npos)
        << list.out;
    // Both groups list offset 0; the byte count tells them apart, 14 for a frame that is there and
    // 0 for a table that ends at its first word.
    EXPECT_NE(list.out.find("{\"group\": 12, \"frame\": 0, \"offset\": 0, \"bytes\": 0,"),
              std::string::npos)
        << list.out;
    CliRun e = RunCli({"export", path, dir / "out", "--group", "8"});
    EXPECT_EQ(e.code, 0);
    EXPECT_TRUE(e.err.empty()) << e.err;
    EXPECT_TRUE(FileExists(dir / "out/g08-f000.png"));
    CliRun empty = RunCli({"export", path, dir / "empty", "--group", "12"});
    // An empty group gets a notice on the error stream but is no failure, so the code stays 0.
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(empty.err, "quillox-art: " + path +
                             ": frame 0 of group 12: the group's table holds no frame; not "
                             "exported\n");
    CliRun v = RunCli({"verify", path});
    // A problem found gives 1, while a refused command gives 2. The range in the message is
    // inclusive: 00000D is 13, the last of the 14 bytes listed above.
    EXPECT_EQ(v.code, 1);
    EXPECT_NE(v.out.find(": The ROM header (000000..0001FF) overlaps frame 0 of group 8 "
                         "(000000..00000D)\n" +
                         path + ": 1 problem found\n"),
              std::string::npos)
        << v.out;
    // Stored back in place it would overwrite the header.
    CliRun i = RunCli({"import", path, dir / "out/g08-f000.png", "--at", "inplace"});
    EXPECT_EQ(i.code, 2);
    EXPECT_NE(i.err.find("at 0x000000 the frame would overwrite the ROM header"), std::string::npos)
        << i.err;
    EXPECT_EQ(ReadBytes(path), rom.image.bytes);
}

TEST_F(BadInput, AfterAnImportTheToolNamesWhatIsStale) {
    // Two pixels of slot 15 repainted in slot 14: in place, the file keeps
    // its length and only the checksum is stale; at the end both are.
    SetBytes(rom.image, rom.frameAt[1], FrameBytes(0, 2, 0, 0, {{0, 2, 0, {15, 15}}}));
    // The sums must follow the new frame. Otherwise the header would be stale before the import,
    // and the message would prove nothing about it.
    FixHeaderSums(rom.image);
    WriteBytes(path, rom.image.bytes);
    ASSERT_EQ(RunCli({"export", path, dir / "out", "--group", "5"}).code, 0);
    PngSpec layout{2, 1, 4, 3, false, {}, {0}, {14, 14}};
    // Sixteen entries give index 14 a colour, and the differing reds keep all entries distinct.
    for (int k = 0; k < 16; k++) layout.palette.push_back({uint8_t(k), 0, 0});
    WriteBytes(dir / "out/g05-f001.png", BuildPng(layout));
    struct Case {
        const char* at;
        std::string says;
    } cases[] = {
        {"inplace", ": the header's checksum no longer matches the file; 'quillox-art checksum " +
                        path + " --fix' repairs it\n"},
        {"end",
         ": the header's checksum and end address no longer match the file; "
         "'quillox-art checksum " +
             path + " --fix' repairs them\n"},
    };
    // The ROM is written afresh for each case, since the import before it changed the file.
    // Storing at the end makes the file longer, so the end address, kept as size minus 1, goes
    // stale along with the checksum.
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteBytes(path, rom.image.bytes));
        CliRun r = RunCli({"import", path, dir / "out/g05-f001.png", "--at", c.at});
        ASSERT_EQ(r.code, 0) << c.at << ": " << r.err;
        EXPECT_NE(r.out.find(path + c.says), std::string::npos) << c.at << ": " << r.out;
    }
}

}  // namespace

// Tests of the checks before a write to the ROM and of the backup.
// The checks before every write to the ROM: the file at the ROM's path must
// still be the file that was opened, with the length last known; and before
// the first write the file is copied, as it stands, beside itself.
#include "edit/rom_guard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "rom/open_image.h"
#include "rom/quillox_art.h"
#include "rom/rom_open.h"

namespace fs = std::filesystem;

namespace {

// 4096 bytes, the length the expected messages below quote.
constexpr size_t kSize = 0x1000;

// The fill byte tells two ROMs of equal length apart; the mark at 0x100 is what RomLookProblem
// looks for.
RomImage SmallRom(uint8_t fill) {
    RomImage rom = MakeRomImage(kSize, fill);
    SetBytes(rom, 0x100, {'S', 'E', 'G', 'A'});
    return rom;
}

// Each test starts with a small ROM on disk, opened and then watched, so `state` describes that
// very file.
class RomGuardTest : public RomTest {
protected:
    RomFileState state;

    void SetUp() override {
        Open(SmallRom(0x11));
        WatchRomFile(state, file.path);
    }
    void TearDown() override {
        // The error_code overload does not throw, so a test that made neither file still reaches
        // the base class's TearDown.
        std::error_code ignored;
        fs::remove(BackupPath(file.path), ignored);
        fs::remove(file.path + ".moved", ignored);
        RomTest::TearDown();
    }
};

TEST_F(RomGuardTest, TheFileAsOpenedPasses) {
    EXPECT_EQ(state.length, int64_t(kSize));
    EXPECT_EQ(RomFileChange(state), "");
}

// Windows refuses to delete, rename or replace a file that is open; such a
// change cannot happen behind the editor's back there and is left out.
TEST_F(RomGuardTest, EachChangeBehindTheEditorsBackIsTold) {
    using Change = bool (*)(const std::string& path);
    // Each change returns false if the system refused it; `told` is a part of the message expected
    // afterwards.
    const struct {
        const char* what;
        Change change;
        const char* told;
    } cases[] = {
        {"deleted",
         [](const std::string& p) {
             std::error_code ec;
             return fs::remove(p, ec);
         },
         "deleted or renamed"},
        {"renamed away",
         [](const std::string& p) {
             std::error_code ec;
             fs::rename(p, p + ".moved", ec);
             return !ec;
         },
         "deleted or renamed"},
        {"replaced by another of the same length",
         [](const std::string& p) {
             // Writing a second file and renaming it over the first keeps the path and the length,
             // 4096 bytes, so the length alone could not give this change away.
             if (!WriteBytes(p + ".moved", SmallRom(0x22).bytes)) return false;
             std::error_code ec;
             fs::rename(p + ".moved", p, ec);
             return !ec;
         },
         "Another file has taken its place"},
        {"replaced by a longer one",
         [](const std::string& p) {
             // The path now holds a different file of 8192 bytes. The message must name the
             // replacement, not growth, so the file's identity counts before its length.
             RomImage longer = SmallRom(0x11);
             longer.bytes.resize(2 * kSize);
             if (!WriteBytes(p + ".moved", longer.bytes)) return false;
             std::error_code ec;
             fs::rename(p + ".moved", p, ec);
             return !ec;
         },
         "Another file has taken its place"},
        {"cut short",
         [](const std::string& p) {
             std::error_code ec;
             fs::resize_file(p, 1000, ec);
             return !ec;
         },
         "cut short from 4096 bytes to 1000 bytes"},
        {"grown",
         [](const std::string& p) {
             std::error_code ec;
             fs::resize_file(p, kSize + 1, ec);
             return !ec;
         },
         "grew from 4096 bytes to 4097 bytes"},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have removed, replaced or resized the file. It is written, opened
        // and watched afresh, or `state` would still describe the old one.
        WriteRomImage(SmallRom(0x11), file);
        ASSERT_TRUE(OpenRom(file.path.c_str()));
        WatchRomFile(state, file.path);
        // A refused change leaves nothing to detect; `made` makes sure that the loop did not skip
        // nearly everything.
        if (!c.change(file.path)) continue;
        made++;
        const std::string told = RomFileChange(state);
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
    }
    EXPECT_GE(made, 2) << "cutting short and growing work everywhere";
}

TEST_F(RomGuardTest, TheEditorsOwnGrowthIsKnownAfterTheWrite) {
    static art frame;
    InitArt(frame, 0x200);
    // The art goes to offset 4096, the end of the file, so this write must lengthen it.
    ASSERT_TRUE(WriteArt(frame, int32_t(kSize)));
    EXPECT_NE(RomFileChange(state), "") << "a growth not noted is a change";
    // Takes the new length as the known one; until then the editor's own write is reported like a
    // stranger's.
    NoteRomWritten(state);
    EXPECT_EQ(RomFileChange(state), "");
    EXPECT_GT(state.length, int64_t(kSize));
}

TEST_F(RomGuardTest, TheFirstBackupIsTheFileAsItStands) {
    EXPECT_EQ(BackupPath(file.path), file.path + ".bak");
    // A change made before the backup is in it: it copies the file, not
    // what was read at the open.
    {
        FILE* f = std::fopen(file.path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fputc(0x77, f);
        std::fclose(f);
    }
    const std::vector<uint8_t> now = FileBytes();
    const RomBackup made = WriteRomBackup(state);
    ASSERT_TRUE(made.ok) << made.reason;
    EXPECT_EQ(made.path, BackupPath(file.path));
    EXPECT_EQ(ReadBytes(BackupPath(file.path)), now);
    const std::string dir = fs::path(file.path).parent_path().string();
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().string();
        EXPECT_EQ(name.find(file.path + ".~"), std::string::npos) << name << " was left behind";
    }
}

// The editor's own write is a change of the content until it is noted.
TEST_F(RomGuardTest, TheEditorsOwnWriteInPlaceIsKnownAfterTheWrite) {
    const unsigned char bytes[] = {0x12, 0x34};
    ASSERT_TRUE(RomWriteAt(0x800, bytes, 2).ok);
    EXPECT_NE(RomFileChange(state), "") << "a write not noted is a change";
    NoteRomWritten(state);
    EXPECT_EQ(RomFileChange(state), "");
    EXPECT_EQ(state.length, int64_t(kSize));
}

TEST_F(RomGuardTest, ABackupThatCannotBeWrittenSaysWhyAndLeavesNoFile) {
    // A folder in the backup's place cannot be replaced by a file.
    fs::create_directory(BackupPath(file.path));
    const IoResult result = WriteRomBackup(state);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.empty());
    // The folder must survive the failed backup, with nothing put inside it.
    EXPECT_TRUE(fs::is_directory(BackupPath(file.path)));
    EXPECT_TRUE(fs::is_empty(BackupPath(file.path)));
    fs::remove(BackupPath(file.path));
}

TEST(RomLook, FilesThatDoNotLookLikeARomAreTold) {
    TempFile file;
    // 511 bytes is one short of the header, while 0x200 is exactly 512: that image passes the
    // length check and fails only for the missing mark.
    const struct {
        const char* what;
        RomImage image;
        const char* told;
    } cases[] = {
        {"empty", MakeRomImage(0), "it is 0 bytes long, shorter than its 512-byte header"},
        {"511 bytes", MakeRomImage(511), "it is 511 bytes long"},
        {"no SEGA", MakeRomImage(0x200), "it has no \"SEGA\" at offset 0x100"},
        {"a ROM", SmallRom(0), ""},
    };
    for (const auto& c : cases) {
        WriteRomImage(c.image, file);
        const std::string told = RomLookProblem(file.path);
        // Only the start of the message is compared, as the 511-byte case gives just its
        // beginning. An empty `told` would match any message, so the next check also demands that
        // a good ROM gets none.
        EXPECT_EQ(told.substr(0, std::string(c.told).size()), c.told) << c.what;
        EXPECT_EQ(told.empty(), *c.told == 0) << c.what;
        // Looking at a file must not change its length, not even that of an empty one.
        EXPECT_EQ(FileLength(file.path), int64_t(c.image.bytes.size()));
    }
}

}  // namespace

// Tests of opening a ROM: what is loaded, a second ROM, and failed opens.
#include <sys/stat.h>

#include <string>

#include "open_image.h"
#include "rom/misc_funcs.h"
#include "rom/rom_open.h"

#if !defined(_WIN32)
#include <unistd.h>

#include <filesystem>
#endif

namespace {

constexpr uint32_t kTable0 = 0x0804BC;  // group 0's table, shared with group 16
constexpr uint32_t kPalette0 = 0x55F0;

// Group 0 has two frames of one span each; pixel and colour values carry
// the mark, so two images can be told apart after loading.
RomImage MakeGroupImage(uint8_t mark) {
    // The image ends 0x100 bytes after group 0's table, which leaves room for both entries and
    // both 16-byte frames.
    RomImage image = MakeRomImage(kTable0 + 0x100);
    // The frames follow the table's two 4-byte entries directly. The word after the entries is
    // thus the start of frame 0, 0x00000002, which the loader must take as the end of the list.
    const uint32_t frame0 = kTable0 + 8;
    const uint32_t frame1 = frame0 + 16;
    // Entries are stored with 0x02000000 added: the frame at 0x0804C4 is written as 0x020804C4 and
    // loads as 0x0804C4.
    SetBE32(image, kTable0, 0x02000000 + frame0);
    SetBE32(image, kTable0 + 4, 0x02000000 + frame1);
    for (uint32_t frame : {frame0, frame1}) {
        SetBytes(image, frame, {0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00});
        // The span runs from 0 to 2, so the two mark bytes are its pixels.
        SetBytes(image, frame + 8, {0x00, 0x02, 0x00, 0x00, mark, mark, 0x00, 0x00});
    }
    // The first word in the file loads into colors[1]; with mark 5 it is 0x0105.
    SetBE16(image, kPalette0, 0x0100 | mark);
    return image;
}

}  // namespace

using OpenRomTest = RomTest;

TEST_F(OpenRomTest, LoadsEveryTableEveryPaletteAndFrameZeroOfGroupZero) {
    Open(MakeGroupImage(5));
    EXPECT_TRUE(rom_open);
    EXPECT_EQ(pointers[0].address, static_cast<int32_t>(kTable0));
    EXPECT_EQ(pointers[0].entries[0], static_cast<int32_t>(kTable0 + 8));
    EXPECT_EQ(pointers[0].entries[1], static_cast<int32_t>(kTable0 + 24));
    EXPECT_EQ(pointers[0].entries[2], 0);
    // The last group's address comes from pdata even though this image fills in no table for it.
    EXPECT_EQ(pointers[79].address, pdata[79]);
    EXPECT_EQ(palettes[17].offset, static_cast<int32_t>(kPalette0));
    EXPECT_EQ(palettes[17].colors[1], 0x0105);
    EXPECT_EQ(curArt.offset, static_cast<int32_t>(kTable0 + 8));
    EXPECT_EQ(curArt.spans[0].xEnd, 2);
    EXPECT_EQ(curArt.spans[0].pixels[0], 5);
}

TEST_F(OpenRomTest, GroupsZeroAndSixteenListTheSameFrames) {
    Open(MakeGroupImage(5));
    EXPECT_EQ(pointers[16].address, pointers[0].address);
    for (int i = 0; i < 500; i++) ASSERT_EQ(pointers[16].entries[i], pointers[0].entries[i]) << i;
}

TEST_F(OpenRomTest, SecondRomReplacesEveryTableAndTheCurrentFrame) {
    Open(MakeGroupImage(5));
    // Behind the 129 entries any table can fill: only clearing sets it to 0.
    pointers[3].entries[200] = 1234;
    TempFile second;
    RomImage other = MakeGroupImage(9);
    // This word is no usable frame address, so entry 1 must read as 0 and not keep the first ROM's
    // offset.
    SetBE32(other, kTable0 + 4, 0xFF000000);
    WriteRomImage(other, second);

    ASSERT_TRUE(OpenRom(second.path.c_str()));
    EXPECT_EQ(pointers[0].entries[1], 0);
    EXPECT_EQ(pointers[3].entries[200], 0) << "records are cleared before reading";
    EXPECT_EQ(palettes[0].colors[1], 0x0109);
    EXPECT_EQ(curArt.spans[0].pixels[0], 9);
}

TEST_F(OpenRomTest, FailedOpenChangesNothing) {
    Open(MakeGroupImage(5));
    FILE* before = ROM;
    // A value the file does not hold: an open that cleared or reloaded the tables before failing
    // would lose it.
    pointers[0].entries[5] = 77;
    EXPECT_FALSE(OpenRom((file.path + ".missing").c_str()));
    EXPECT_FALSE(OpenRom(nullptr));
    EXPECT_EQ(ROM, before);
    EXPECT_TRUE(rom_open);
    EXPECT_EQ(pointers[0].entries[5], 77);
    EXPECT_EQ(lof(), static_cast<int32_t>(kTable0 + 0x100)) << "the first ROM stays usable";
}

// No fixture opens a ROM here, so the state is that of program start or of an earlier TearDown.
TEST(OpenRomFirst, FailedOpenLeavesNoRomOpen) {
    EXPECT_FALSE(OpenRom("/nonexistent-folder/rom.bin"));
    EXPECT_FALSE(rom_open);
    EXPECT_EQ(ROM, nullptr);
}

#if !defined(_WIN32)

// The super-user may write any file, so the check runs as an ordinary user.
TEST_F(OpenRomTest, ReadOnlyFileIsRefused) {
    Open(MakeGroupImage(5));
    TempFile readOnly;
    WriteRomImage(MakeGroupImage(9), readOnly);
    ASSERT_EQ(chmod(readOnly.path.c_str(), 0444), 0);
    FILE* before = ROM;
    // The statement runs in a child process, so giving up super-user rights does not affect the
    // other tests. Exit code 2 means the rights could not be dropped, 1 that the open succeeded or
    // changed something, and 0 that the test passed.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
            bool opened = OpenRom(readOnly.path.c_str()).ok;
            bool unchanged = ROM == before && palettes[0].colors[1] == 0x0105;
            _exit(!opened && unchanged ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

#endif

#if defined(__linux__)

static size_t OpenDescriptors() {
    size_t n = 0;
    // The iterator's own descriptor may be counted too, but equally in both calls, so comparing
    // two results stays valid.
    for (auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        n++;
    }
    return n;
}

TEST_F(OpenRomTest, ReopeningClosesTheEarlierStream) {
    Open(MakeGroupImage(5));
    size_t before = OpenDescriptors();
    // Each open must close the stream it replaces; otherwise the count would grow by 20.
    for (int i = 0; i < 20; i++) ASSERT_TRUE(OpenRom(file.path.c_str()));
    EXPECT_EQ(OpenDescriptors(), before);
}

#endif

// Win32 tests of ROMs that cannot be opened and of the largest numbers typed into prompts.
// Files the ROM cannot be opened from, and the largest number typed into
// the window's prompts: each gets a clear message or a prompt answer, and
// changes nothing it was not asked to change. A command that does not
// return within the deadline ends the test program, so a hang fails the
// run instead of stalling it; timing itself belongs to the benchmarks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "support/files.h"
#include "win32/faults/fault_window.h"
#include "win32/soak/frame_reader.h"

namespace {

constexpr uint32_t kBase = 0x02000000;
constexpr int kDeadlineSeconds = 20;

// Runs fn; a run past the deadline ends the program with a message.
void WithinDeadline(const char* what, const std::function<void()>& fn) {
    std::atomic<bool> done{false};
    std::thread watchdog([&done, what] {
        for (int tenth = 0; tenth < kDeadlineSeconds * 10; ++tenth) {
            if (done) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::fprintf(stderr, "%s did not return within %d s\n", what, kDeadlineSeconds);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    });
    fn();
    done = true;
    watchdog.join();
}

class OpenAndPrompt : public testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempDir("open");
        ASSERT_FALSE(dir.empty());
        hMain = CreateMain();
        ASSERT_NE(hMain, nullptr);
        rom = WriteFixture(dir, "current.bin");
        ASSERT_TRUE(OpenThroughWindow(hMain, rom));
        before = ReadBytes(rom);
    }
    void TearDown() override {
        if (hMain && IsWindow(hMain)) CloseMain(hMain, IDNO);
        // The editor keeps the last ROM open until the program ends.
        if (ROM) std::fclose(ROM);
        ROM = nullptr;
        rom_open = false;
        if (!dir.empty()) RemoveTree(dir);
    }
    // The ROM opened in SetUp is still the one edited, as it was.
    void ExpectCurrentRomKept() {
        EXPECT_TRUE(rom_open);
        EXPECT_EQ(curArt.offset, kFrameAt);
        EXPECT_EQ(pointers[0].entries[0], kFrameAt);
        EXPECT_EQ(ReadBytes(rom), before);
    }

    std::string dir, rom;
    Bytes before;
    HWND hMain = nullptr;
};

// Root writes read-only files under Wine as anywhere else; the attribute
// holds for the users the editor runs as.
TEST_F(OpenAndPrompt, AReadOnlyFileIsNamedInAWarningAndTheOpenRomStays) {
    const std::string locked = WriteFixture(dir, "readonly.bin");
    ASSERT_TRUE(SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    HANDLE probe = CreateFileA(locked.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "this user may write read-only files (root under Wine)";
    }
    const Bytes lockedBefore = ReadBytes(locked);
    const std::vector<ModalSeen> met =
        Command(hMain, IDM_OPEN, 0,
                {{"Load a Quillox Rom", TypeFileName(locked)},
                 {kEditor, PressButton(IDOK), TextHas("could not be opened")}});
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(AllAnswered(met)) << Describe(met);
    ASSERT_TRUE(Took(met, 1)) << "a read-only file was opened for writing\n" << Describe(met);
    EXPECT_TRUE(Names(met.back().text, locked)) << met.back().text;
    EXPECT_EQ(ReadBytes(locked), lockedBefore);
    ExpectCurrentRomKept();
}

// The platform keeps an open file from being removed, so no save can go to
// a file that is no longer there.
TEST_F(OpenAndPrompt, TheOpenRomCannotBeRemovedAndSavesStillReachIt) {
    EXPECT_FALSE(DeleteFileA(rom.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    const std::vector<ModalSeen> met =
        Command(hMain, IDC_SAVE_ART, BN_CLICKED,
                {{"Question", PressButton(IDYES), TextHas("end of the file")}});
    EXPECT_TRUE(AllAnswered(met)) << Describe(met);
    const Bytes after = ReadBytes(rom);
    EXPECT_EQ(BE32(after, size_t(pdata[0])), kBase + uint32_t(before.size()));
    EXPECT_TRUE(DecodeFrame(after, int32_t(before.size())) == FrameOf(curArt));
}

TEST_F(OpenAndPrompt, TheLargestTypedPositionIsRefusedWithoutGrowingTheRom) {
    std::vector<ModalSeen> met;
    WithinDeadline("saving at position 7FFFFFFF", [&] {
        met = Command(hMain, IDC_SAVE_ART, BN_CLICKED,
                      {{"Question", PressButton(IDNO), TextHas("end of the file")},
                       {kEditor, AnswerInput("7FFFFFFF"), IsInputBox},
                       {kEditor, PressButton(IDOK), TextHas("not saved")}});
    });
    EXPECT_TRUE(AllAnswered(met)) << Describe(met);
    EXPECT_TRUE(Took(met, 2)) << Describe(met);
    EXPECT_EQ(ReadBytes(rom), before);
}

TEST_F(OpenAndPrompt, TheLargestTypedAddressRepointsOnlyThatEntry) {
    std::vector<ModalSeen> met;
    WithinDeadline("repointing to 7FFFFFFF and reading the frame there", [&] {
        SendDlgItemMessageA(hMain, IDC_FRAME_LIST, LB_SETCURSEL, 0, 0);
        met = Command(hMain, IDC_FRAME_LIST, LBN_DBLCLK,
                      {{kEditor, AnswerInput("7FFFFFFF"), IsInputBox},
                       {"Question", PressButton(IDYES), TextHas("past the end of the ROM")}});
        SendDlgItemMessageA(hMain, IDC_FRAME_LIST, LB_SETCURSEL, 0, 0);
        Command(hMain, IDC_FRAME_LIST, LBN_SELCHANGE);
    });
    EXPECT_TRUE(AllAnswered(met)) << Describe(met);
    EXPECT_TRUE(Took(met, 1)) << "pointed past the end without a question";
    const Bytes after = ReadBytes(rom);
    EXPECT_EQ(StrayChanges(before, after, {{size_t(pdata[0]), 4}}), std::vector<size_t>());
    // The stored word wraps like the 32-bit address arithmetic of the game.
    EXPECT_EQ(BE32(after, size_t(pdata[0])), uint32_t(0x7FFFFFFF) + kBase);
    EXPECT_EQ(curArt.offset, 0x7FFFFFFF);
    EXPECT_EQ(curArt.lastSpan, 0);
    EXPECT_EQ(curArt.spans[0].xEnd - curArt.spans[0].xStart, 0);
}

TEST_F(OpenAndPrompt, TheLargestTypedTileCountsAreRefusedAsTooShort) {
    const std::string tiles = dir + "\\tiles.bin";
    ASSERT_TRUE(WriteBytes(tiles, Bytes(64, 0x12)));
    std::vector<ModalSeen> met;
    WithinDeadline("importing 7FFFFFFF x 7FFFFFFF tiles", [&] {
        met = Command(hMain, IDC_IMPORT_PIXELS, BN_CLICKED,
                      {{"Import an Uncompressed Art File", TypeFileName(tiles)},
                       {kEditor, AnswerInput("7FFFFFFF"), IsInputBox},
                       {kEditor, AnswerInput("7FFFFFFF"), IsInputBox},
                       {kEditor, PressButton(IDOK), TextHas("too short")}});
    });
    EXPECT_TRUE(AllAnswered(met)) << Describe(met);
    EXPECT_TRUE(Took(met, 3)) << Describe(met);
    EXPECT_EQ(ReadBytes(rom), before);
}

}  // namespace

// Win32 tests of the range check of a save at a typed position.
// A frame saved at a typed position that would overwrite what the editor
// knows lies there, or grow the file far, is saved only when confirmed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main.h"
#include "rom/quillox_art.h"
#include "win32/safety/safety_window.h"
#include "win32/soak/frame_reader.h"

namespace {

using SaveRange = SafetyTest;

// Added to a file offset to give the pointer kept in the ROM: a frame at offset 0x100 is stored as
// 0x02000100.
constexpr uint32_t kBase = 0x02000000;

// Formats a position the way it is typed into the input box, without a prefix. Sixteen digits and
// the terminator fit in the 24 characters.
std::string Hex(int64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(v));
    return text;
}

TEST_F(SaveRange, APositionOverAKnownPartOrFarPastTheEndAsksAndNoWritesNothing) {
    const std::string size = std::to_string(before.size());
    // 0x1F0 starts in the last 16 bytes of the 512-byte header. The pointer table and palette
    // positions begin a few bytes inside their part, so comparing start addresses would not be
    // enough to find the overlap.
    const struct {
        int64_t at;
        std::string question;
    } cases[] = {
        {0x100, "Saving the art at 000100 overwrites the ROM header"},
        {0x1F0, "Saving the art at 0001F0 overwrites the ROM header"},
        {pdata[5] + 2, "overwrites the pointer table of group "},
        {paldata[7] + 4, "overwrites the palette of group "},
        {0x7FFFFF00, "Saving the art at 7FFFFF00 grows the ROM from " + size + " to "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.at));
        const std::vector<ModalSeen> met = SaveAt(Hex(c.at), IDNO);
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        // The end-of-file question, the input box and the confirmation that is answered No.
        ASSERT_EQ(met.size(), 3u) << Describe(met);
        EXPECT_NE(met[2].text.find(c.question), std::string::npos) << met[2].text;
        EXPECT_EQ(ReadBytes(rom), before) << "written although the user said No";
        // The pointer in memory must stay as well, or the editor would show a frame that was not
        // saved.
        EXPECT_EQ(pointers[0].entries[0], kFrameAt);
    }
}

TEST_F(SaveRange, YesSavesThereAsConfirmed) {
    const std::vector<ModalSeen> met = SaveAt("100", IDYES);
    ASSERT_TRUE(AllAnswered(met)) << Describe(met);
    ASSERT_EQ(met.size(), 3u) << Describe(met);
    const Bytes after = ReadBytes(rom);
    // Position 0x100 lies inside the file, so the frame overwrites bytes and the length stays.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(BE32(after, size_t(pdata[0])), kBase + 0x100);
    EXPECT_TRUE(DecodeFrame(after, 0x100) == FrameOf(curArt));
}

// A save that grows the file by at most 1 MiB asks nothing.
TEST_F(SaveRange, ASaveJustPastTheEndIsNotQuestioned) {
    // 0x80000 is 512 KiB, half of what may be added without a question.
    const int64_t at = int64_t(before.size()) + 0x80000;
    const std::vector<ModalSeen> met = SaveAt(Hex(at), IDNO);
    ASSERT_TRUE(AllAnswered(met)) << Describe(met);
    // No third box. Had one come, its answer would have been No and the growth checked below would
    // be missing.
    EXPECT_EQ(met.size(), 2u) << Describe(met);
    const Bytes after = ReadBytes(rom);
    EXPECT_GT(after.size(), size_t(at));
    EXPECT_EQ(BE32(after, size_t(pdata[0])), kBase + uint32_t(at));
}

}  // namespace

// A typed address for a frame (a double click on its row) that lies outside
// the file, or in the header, a pointer table or a palette, is written to
// the table only when the user says so; any other is written at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "rom/quillox_pointer.h"
#include "win32/safety/safety_window.h"

namespace {

// Types addresses into the frame list of the main window and compares the file on disk with the
// editor's own table after each answer. TypeAddress raises the boxes and returns those that
// opened, so the length of its result tells whether the editor asked. Entry0 then reads the entry
// back from the file. The file holds an offset with kBase added while pointers[0].entries holds
// the plain offset, so 0x240000 lies in the file as 0x02240000.
constexpr uint32_t kBase = 0x02000000;

class Repoint : public SafetyTest {
protected:
    // Picks the first row, then sends the double click as a list notification. The question's step
    // may stay unused: an address written at once opens the input box alone.
    std::vector<ModalSeen> TypeAddress(const std::string& entry, int answer) {
        SendDlgItemMessageA(hMain, IDC_FRAME_LIST, LB_SETCURSEL, 0, 0);
        return Command(hMain, IDC_FRAME_LIST, LBN_DBLCLK,
                       WithErrorBoxes({{kEditor, AnswerInput(entry), IsInputBox},
                                       {"Question", PressButton(answer), TextHas("Point it")}}));
    }
    // pdata[0] is the file offset of group 0's table, so this is its first entry, stored
    // big-endian.
    uint32_t Entry0() const { return BE32(ReadBytes(rom), size_t(pdata[0])); }
};

TEST_F(Repoint, AnAddressWhereNoFrameCanBeIsWrittenOnlyOnYes) {
    const struct {
        const char* entry;
        uint32_t offset;
        const char* question;
    } cases[] = {
        {"7FFFFF0", 0x7FFFFF0,
         "Pointing the frame at 7FFFFF0 points past the end of the ROM, which is 2359296 bytes "
         "long. Point it there anyway?"},
        {"240000", 0x240000, "points past the end of the ROM"},
        {"100", 0x100, "Pointing the frame at 000100 points into the ROM header."},
        {"804BC", 0x804BC, "points into the pointer table of group 0."},
        {"55F0", 0x55F0, "points into the palette of group 0."},
    };
    // The Yes of one case stays in the file for the next, so the bytes and the entry are read anew
    // on each pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const Bytes now = ReadBytes(rom);
        const uint32_t entry = Entry0();
        std::vector<ModalSeen> met = TypeAddress(c.entry, IDNO);
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        ASSERT_EQ(met.size(), 2u) << Describe(met);
        EXPECT_NE(met[1].text.find(c.question), std::string::npos) << met[1].text;
        EXPECT_EQ(ReadBytes(rom), now) << "No wrote";
        EXPECT_EQ(uint32_t(pointers[0].entries[0]), entry - kBase);

        met = TypeAddress(c.entry, IDYES);
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        ASSERT_EQ(met.size(), 2u) << Describe(met);
        EXPECT_EQ(Entry0(), kBase + c.offset);
        EXPECT_EQ(pointers[0].entries[0], int32_t(c.offset));
        EXPECT_EQ(StrayChanges(now, ReadBytes(rom), {{size_t(pdata[0]), 4}}),
                  std::vector<size_t>());
    }
}

TEST_F(Repoint, AnAddressInTheFileOutsideTheKnownPartsIsWrittenAtOnce) {
    // The file is 0x240000 bytes long: 23FFFF is its last byte, and 200 the first after the
    // 512-byte header.
    for (const char* entry : {"A0000", "200", "23FFFF"}) {
        SCOPED_TRACE(entry);
        const std::vector<ModalSeen> met = TypeAddress(entry, IDNO);
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        EXPECT_EQ(met.size(), 1u) << Describe(met);
        EXPECT_EQ(Entry0(), kBase + std::stoul(entry, nullptr, 16));
    }
}

}  // namespace

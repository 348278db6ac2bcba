// Win32 tests of the ROM commands: opening, the group and frame lists, and repointing.
#include <gtest/gtest.h>

#include "app/main.h"
#include "res/resource.h"
#include "ui/dlg_main.h"
#include "ui/main_state.h"
#include "win32/main/main_fixture.h"

namespace {

using RomCommands = MainWindowTest;

TEST_F(RomCommands, OpenListsEveryGroupAndTheFramesOfGroup0WithoutSelection) {
    const std::vector<std::string> groups = Rows(IDC_GROUP_LIST);
    // The exact count also guards the fixed indexes below.
    ASSERT_EQ(groups.size(), 80u);
    EXPECT_EQ(groups[0], "0804BC");
    EXPECT_EQ(groups[3], "0AACCC");
    // Group 16 shares group 0's table, so the same address is listed twice.
    EXPECT_EQ(groups[16], "0804BC");
    EXPECT_EQ(groups[79], "23CD7C");
    EXPECT_EQ(Rows(IDC_FRAME_LIST), (std::vector<std::string>{"0804C4", "0804E0"}));
    EXPECT_EQ(SelectedRow(IDC_GROUP_LIST), LB_ERR);
    EXPECT_EQ(SelectedRow(IDC_FRAME_LIST), LB_ERR);
    // Frame A at magnification 3: art pixel (1, 0) is slot 2, (0, 1) is slot 5.
    EXPECT_EQ(uint32_t(fbuf.GetPixel(3, 0)), Screen(Group0Color(2)));
    // Pixel (2, 5) is the last one of its 3 by 3 block: 2 / 3 is 0 and 5 / 3 is 1.
    EXPECT_EQ(uint32_t(fbuf.GetPixel(2, 5)), Screen(Group0Color(5)));
    // 12 / 3 is art x 4, one past frame A's right bound of 3, so no colour is drawn there.
    EXPECT_EQ(uint32_t(fbuf.GetPixel(12, 0)), pcolor);
}

TEST_F(RomCommands, AGroupWithoutFramesListsOneRowOfZero) {
    // Group 5's table holds nothing but the end word the fixture put there.
    ClickRow(IDC_GROUP_LIST, 5);
    EXPECT_EQ(Rows(IDC_FRAME_LIST), (std::vector<std::string>{"000000"}));
}

TEST_F(RomCommands, SelectingAGroupShowsItsFramesAndPaletteAndKeepsTheGroupRow) {
    ClickRow(IDC_GROUP_LIST, 3);
    EXPECT_EQ(pl1Sel, 3);
    // The group's first frame is loaded although no row of the frame list is selected, as the
    // LB_ERR below shows.
    EXPECT_EQ(pl2Sel, 0);
    EXPECT_EQ(Rows(IDC_FRAME_LIST), (std::vector<std::string>{"0AACD0"}));
    EXPECT_EQ(SelectedRow(IDC_GROUP_LIST), 3);
    EXPECT_EQ(SelectedRow(IDC_FRAME_LIST), LB_ERR);
    EXPECT_EQ(curArt.offset, int32_t(kFrameC));
    // Slot 2 exists in both palettes but differs: 0x001000E8 for group 3, 0x00E81010 for group 0.
    // A palette left over from group 0 would fail here.
    EXPECT_EQ(uint32_t(fbuf.GetPixel(3, 0)), Screen(Group3Color(2)));
    // At() reads the last shot, so the window has to be composed before the colour box is checked.
    Compose();
    const RECT box = ItemRect(IDC_COLOR_BOX0 + 2);
    EXPECT_EQ(At(box.left + 4, box.top + 4), Screen(Group3Color(2)));
}

TEST_F(RomCommands, SelectingAFrameReadsItFromItsEntry) {
    ClickRow(IDC_FRAME_LIST, 1);
    EXPECT_EQ(pl2Sel, 1);
    EXPECT_EQ(curArt.offset, int32_t(kFrameB));
    // Frame B: left -2, top -1, so art pixel (-2, -1) (slot 6) is the first block.
    EXPECT_EQ(uint32_t(fbuf.GetPixel(0, 0)), Screen(Group0Color(6)));
    // Pixel (3, 3) is block (1, 1), which from left -2 and top -1 is art pixel (-1, 0), the second
    // of its row: slot 11.
    EXPECT_EQ(uint32_t(fbuf.GetPixel(3, 3)), Screen(Group0Color(11)));
}

TEST_F(RomCommands, DoubleClickLoadsTheFrameThenRepointsItsEntry) {
    // A real double click selects the row on its first click, so the selection and its
    // notification come before LBN_DBLCLK.
    SendDlgItemMessageA(hMain, IDC_FRAME_LIST, LB_SETCURSEL, 1, 0);
    Command(IDC_FRAME_LIST, LBN_SELCHANGE);
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, MAKEWPARAM(IDC_FRAME_LIST, LBN_DBLCLK), 0,
                         {{"Quillox Art Editor", AnswerInput("0a0000")}}));
    const std::vector<uint8_t> bytes = RomBytes();
    // The typed file offset gets the base added: 0x0A0000 is stored as 0x020A0000. The bytes come
    // from the file, so the entry is already written when the command returns.
    EXPECT_EQ(BE32(bytes, kGroup0Table + 4), 0x020A0000u);
    EXPECT_EQ(BE32(bytes, kGroup0Table), 0x02000000u + kFrameA);
    EXPECT_EQ(Rows(IDC_FRAME_LIST), (std::vector<std::string>{"0804C4", "0A0000"}));
    EXPECT_EQ(SelectedRow(IDC_FRAME_LIST), LB_ERR);
    // Repointing changes the entry and the list, while the loaded art keeps the offset it was read
    // from.
    EXPECT_EQ(curArt.offset, int32_t(kFrameB));
}

TEST_F(RomCommands, AnInvalidAddressIsRefusedAndChangesNothing) {
    const std::vector<uint8_t> before = RomBytes();
    // One entry that is not hexadecimal, one that is zero and one that is empty; each must lead to
    // the same error box.
    for (const char* entry : {"zz", "0", ""}) {
        std::vector<ModalSeen> seen;
        EXPECT_TRUE(Answered(
            hMain, WM_COMMAND, MAKEWPARAM(IDC_FRAME_LIST, LBN_DBLCLK), 0,
            {{"Quillox Art Editor", AnswerInput(entry)}, {"Error", PressButton(IDOK)}}, &seen))
            << entry;
        // Stops the test before seen[1] is read if the error box did not come.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1].text, "Invalid Address");
    }
    EXPECT_EQ(RomBytes(), before);
}

TEST_F(RomCommands, WhatsThisButtonsExplainTheLists) {
    std::vector<ModalSeen> seen;
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, IDC_GROUP_HELP, 0,
                         {{"What is this?", PressButton(IDOK)}}, &seen));
    // rfind with position 0 can match only at the start, so this checks how the text begins.
    EXPECT_EQ(seen[0].text.rfind("This is basically just a list of pointers", 0), 0u);
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, IDC_FRAME_HELP, 0,
                         {{"What is this?", PressButton(IDOK)}}, &seen));
    // Answered replaces the contents of seen, so index 0 is now the second box.
    EXPECT_EQ(seen[0].text.rfind("This is a list of pointers that point to 1 frame", 0), 0u);
}

// The group row selected before moves to row 0, the group shown.
TEST_F(RomCommands, ASecondOpenStartsAgainAtGroup0Frame0) {
    // Leaves group 0 first, so that the values checked after the second open cannot simply be
    // those of the first.
    ClickRow(IDC_GROUP_LIST, 5);
    ASSERT_EQ(Rows(IDC_FRAME_LIST), (std::vector<std::string>{"000000"}));
    TempFile second;
    WriteRomImage(FixtureRom(), second);
    Open(second);
    EXPECT_EQ(pl1Sel, 0);
    EXPECT_EQ(pl2Sel, 0);
    EXPECT_EQ(SelectedRow(IDC_GROUP_LIST), 0);
    EXPECT_EQ(Rows(IDC_FRAME_LIST), (std::vector<std::string>{"0804C4", "0804E0"}));
    EXPECT_EQ(SelectedRow(IDC_FRAME_LIST), LB_ERR);
    EXPECT_EQ(curArt.offset, int32_t(kFrameA));
    EXPECT_EQ(uint32_t(fbuf.GetPixel(3, 0)), Screen(Group0Color(2)));
}

// Another program holding the file without sharing it keeps it from being
// opened for writing.
TEST_F(RomCommands, AFileThatCannotBeOpenedForWritingIsNamedInAWarning) {
    TempFile locked;
    WriteRomImage(FixtureRom(), locked);
    // The share mode lets others read but not write, so only an open that asks for write access
    // fails.
    HANDLE hold = CreateFileA(locked.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    // A selection other than the initial one makes a reset by the failed open visible in pl1Sel
    // and curArt.
    ClickRow(IDC_GROUP_LIST, 3);
    std::vector<ModalSeen> seen;
    EXPECT_TRUE(Answered(hMain, WM_COMMAND, IDM_OPEN, 0,
                         {{"Load a Quillox Rom", TypeFileName(DosPath(locked.path))},
                          {"Quillox Art Editor", PressButton(IDOK)}},
                         &seen));
    // Closed ahead of the assertions, since a failing ASSERT returns from the test and would leave
    // the handle open.
    CloseHandle(hold);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].text.find(DosPath(locked.path)), std::string::npos) << seen[1].text;
    EXPECT_NE(seen[1].text.find("could not be opened"), std::string::npos) << seen[1].text;
    // The ROM opened before stays current with its selection.
    EXPECT_EQ(pl1Sel, 3);
    EXPECT_EQ(curArt.offset, int32_t(kFrameC));
}

TEST_F(RomCommands, CancellingTheFileChooserChangesNothing) {
    // Group 3 is picked first because pl1Sel would be 0 after a fresh open too.
    ClickRow(IDC_GROUP_LIST, 3);
    EXPECT_TRUE(
        Answered(hMain, WM_COMMAND, IDM_OPEN, 0, {{"Load a Quillox Rom", PressButton(IDCANCEL)}}));
    EXPECT_EQ(pl1Sel, 3);
    EXPECT_EQ(SelectedRow(IDC_GROUP_LIST), 3);
}

}  // namespace

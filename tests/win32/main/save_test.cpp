// Win32 tests of saving the frame: at the end, at a typed position and in place.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "ui/dlg_main.h"
#include "win32/main/main_fixture.h"

namespace {

using SaveArt = MainWindowTest;

// Frame A as a save stores it: its two spans and the end mark, right 3
// widened to even.
std::vector<uint8_t> CapturedA() {
    std::vector<uint8_t> bytes = FrameABytes();
    bytes[3] = 4;
    return bytes;
}

const ModalStep kAtEnd = {"Question", PressButton(IDYES)};
const ModalStep kAtTypedPosition = {"Question", PressButton(IDNO)};

bool Save(HWND hMain, std::vector<ModalStep> steps, std::vector<ModalSeen>* seen = nullptr) {
    return Answered(hMain, WM_COMMAND, IDC_SAVE_ART, 0, std::move(steps), seen);
}

TEST_F(SaveArt, AtTheEndAppendsTheFrameAndRepointsItsEntry) {
    std::vector<ModalSeen> seen;
    ASSERT_TRUE(Save(hMain, {kAtEnd}, &seen));
    EXPECT_EQ(seen[0].text, "Would you like to put this art at the end of the file? (Better)");
    std::vector<uint8_t> bytes = RomBytes();
    ASSERT_EQ(bytes.size(), kRomSize + CapturedA().size());
    EXPECT_EQ(Slice(bytes, kRomSize, CapturedA().size()), CapturedA());
    EXPECT_EQ(BE32(bytes, kGroup0Table), 0x02000000u + kRomSize);
    EXPECT_EQ(Slice(bytes, kFrameA, FrameABytes().size()), FrameABytes());
    EXPECT_EQ(Rows(IDC_FRAME_LIST), (std::vector<std::string>{"240000", "0804E0"}));

    // A second save goes to the new end; the first copy stays, unreferenced.
    ASSERT_TRUE(Save(hMain, {kAtEnd}));
    bytes = RomBytes();
    ASSERT_GT(bytes.size(), kRomSize + 2 * CapturedA().size() - 4);
    EXPECT_EQ(BE32(bytes, kGroup0Table), 0x02000000u + kRomSize + uint32_t(CapturedA().size()));
    EXPECT_EQ(Slice(bytes, kRomSize, CapturedA().size()), CapturedA());
}

TEST_F(SaveArt, AtATypedPositionWritesThereAndRepointsTheSelectedFrame) {
    ClickRow(IDC_FRAME_LIST, 1);
    ClickRow(IDC_FRAME_LIST, 0);
    ASSERT_TRUE(Save(hMain, {kAtTypedPosition, {"Quillox Art Editor", AnswerInput("a0000")}}));
    const std::vector<uint8_t> bytes = RomBytes();
    EXPECT_EQ(bytes.size(), kRomSize);
    EXPECT_EQ(Slice(bytes, kSpare, CapturedA().size()), CapturedA());
    EXPECT_EQ(BE32(bytes, kGroup0Table), 0x02000000u + kSpare);
    EXPECT_EQ(BE32(bytes, kGroup0Table + 4), 0x02000000u + kFrameB);
}

// A pixel painted at x = 4 of both rows makes frame A 4 bytes longer (each
// span padded to x = 6), so writing it back in place would overwrite frame
// B behind it: the question names what it would overwrite.
TEST_F(SaveArt, InPlaceOverALongerEncodingAsksFirst) {
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    for (int y = 0; y < 6; y += 3) {
        CursorOnCanvas(12, y);
        SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    }
    const std::vector<uint8_t> before = RomBytes();
    std::vector<ModalSeen> seen;
    ASSERT_TRUE(Save(hMain,
                     {kAtTypedPosition,
                      {"Quillox Art Editor", PressButton(IDCANCEL)},
                      {"Question", PressButton(IDNO)}},
                     &seen));
    EXPECT_EQ(seen[2].text,
              "Saving the art at 0804C4 overwrites frame 1 of group 0. Save it there anyway?");
    EXPECT_EQ(RomBytes(), before);

    ASSERT_TRUE(Save(hMain, {kAtTypedPosition,
                             {"Quillox Art Editor", AnswerInput("zz")},
                             {"Question", PressButton(IDYES)}}));
    const std::vector<uint8_t> painted = {0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00,  //
                                          0x00, 0x06, 0x00, 0x00, 1,    2,    3,    4,     //
                                          7,    0,    0x00, 0x06, 0x01, 0x00, 5,    5,     //
                                          5,    5,    7,    0,    0x00, 0x00};
    const std::vector<uint8_t> bytes = RomBytes();
    EXPECT_EQ(bytes.size(), kRomSize);
    EXPECT_EQ(Slice(bytes, kFrameA, painted.size()), painted);
    EXPECT_EQ(BE32(bytes, kGroup0Table), 0x02000000u + kFrameA);
}

// Erasing row 0 leaves a frame shorter than the one read: no question.
TEST_F(SaveArt, InPlaceOverALongerFrameWritesWithoutAsking) {
    Command(IDC_DRAW_TRANS);
    for (int x = 0; x < 12; x += 3) {
        CursorOnCanvas(x, 0);
        SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    }
    ASSERT_TRUE(Save(hMain, {kAtTypedPosition, {"Quillox Art Editor", AnswerInput("")}}));
    const std::vector<uint8_t> expected = {0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0x00,
                                           0x04, 0x01, 0x00, 5,    5,    5,    5,    0x00, 0x00};
    const std::vector<uint8_t> bytes = RomBytes();
    EXPECT_EQ(Slice(bytes, kFrameA, expected.size()), expected);
    EXPECT_EQ(Slice(bytes, kFrameA + 18, 8), Slice(FixtureRom().bytes, kFrameA + 18, 8))
        << "what followed the shorter frame stays";
    EXPECT_EQ(BE32(bytes, kGroup0Table), 0x02000000u + kFrameA);
}

TEST_F(SaveArt, AfterASaveAtTheEndAnInPlaceSaveGoesBackToWhereTheFrameWasRead) {
    ASSERT_TRUE(Save(hMain, {kAtEnd}));
    ASSERT_TRUE(Save(hMain, {kAtTypedPosition,
                             {"Quillox Art Editor", PressButton(IDCANCEL)},
                             {"Question", PressButton(IDYES)}}));
    const std::vector<uint8_t> bytes = RomBytes();
    EXPECT_EQ(BE32(bytes, kGroup0Table), 0x02000000u + kFrameA);
    EXPECT_EQ(Slice(bytes, kRomSize, CapturedA().size()), CapturedA());
}

// Alt+S arrives as an accelerator (notification 1): the same command.
TEST_F(SaveArt, TheAcceleratorSavesLikeTheButton) {
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, MAKEWPARAM(IDC_SAVE_ART, 1), 0, {kAtEnd}));
    EXPECT_EQ(RomBytes().size(), kRomSize + CapturedA().size());
}

}  // namespace

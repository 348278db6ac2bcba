// Frames of kinds the fixture's own frames are not, through the real main
// window with the ROM's bytes checked: a frame drawn away from the canvas's
// corner (its box right of and below the origin), so that a zoom that grows
// the box moves the picture; a frame of one-pixel spans at odd x followed by
// other data; a frame of palette slots above 15.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "support/bmp_builder.h"
#include "ui/dlg_main.h"
#include "ui/main_state.h"
#include "ui/main_status.h"
#include "win32/main/main_fixture.h"

namespace {

constexpr uint32_t kFrameAt = 0x0A1000;  // in the spare zeros
constexpr uint32_t kSpillAt = 0x000800;

// Left 6, right 8, top 4, bottom 5: slots 1 2 3 at x = 6..8 of row 4, slot
// 4 at (7, 5). Art pixel (0, 0) is drawn at art-column 6, art-row 4.
const std::vector<uint8_t> kMovedFrame = {0x00, 0x06, 0x00, 0x08, 0x04, 0x00, 0x05, 0x00,  //
                                          0x06, 0x09, 0x04, 0x00, 1,    2,    3,           //
                                          0x07, 0x08, 0x05, 0x00, 4,                       //
                                          0x00, 0x00};

// Left 1, right 19, top 0, bottom 9: on row i one pixel of slot i + 1 at
// x = 2i + 1. 60 bytes, which the writer's alignment makes 70.
std::vector<uint8_t> SpillFrame() {
    std::vector<uint8_t> bytes = {0x00, 0x01, 0x00, 0x13, 0x00, 0x00, 0x09, 0x00};
    for (uint8_t i = 0; i < 10; ++i) {
        bytes.insert(bytes.end(), {uint8_t(2 * i + 1), uint8_t(2 * i + 2), i, 0, uint8_t(i + 1)});
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Left 0, right 5, top 0, bottom 0: slots 1 40 40 41 2 9 on x = 0..5, then
// slot 40 over the 9. Slot 41 has slot 3's colour, so it can be kept as 3.
const std::vector<uint8_t> kHighSlotFrame = {0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00,  //
                                             0x00, 0x06, 0x00, 0x00, 1,    40,   40,   41,
                                             2,    9,                     //
                                             0x05, 0x06, 0x00, 0x00, 40,  //
                                             0x00, 0x00};
constexpr uint16_t kSlot40Color = 0x7C1F;

const char kSpillQuestion[] =
    "The changed art is larger than the art stored at its place, so saving it there "
    "overwrites the bytes behind it.\n\nSave it there anyway?";

// The art pixel (x, y) of fbuf at the current magnification.
uint32_t Block(int x, int y) {
    return uint32_t(fbuf.GetPixel(x * artMag, y * artMag));
}

class FrameKinds : public MainWindowTest {
protected:
    // Opens the fixture ROM with frame 0 of group 0 at `at`.
    void OpenWithFrame(uint32_t at, const std::vector<uint8_t>& frame) {
        image = FixtureRom();
        SetBE32(image, kGroup0Table, 0x02000000u + at);
        SetBytes(image, at, frame);
        SetBE16(image, kGroup0Palette + 2 * 39, kSlot40Color);
        SetBE16(image, kGroup0Palette + 2 * 40, Group0Color(3));
        // Other data right behind the frame.
        for (uint32_t k = 0; k < 16; ++k) image.bytes[at + frame.size() + k] = 0xAB;
        SetBE16(image, 0x18E, WordSum(image.bytes));
        ASSERT_TRUE(WriteBytes(rom.path, image.bytes));
        Open(rom);
    }

    // A click at buffer art-column c, art-row r with slot (-1: erasing).
    void Click(int c, int r, int slot) {
        const bool erase = slot < 0;
        if (erase != transActive) Command(IDC_DRAW_TRANS);
        if (!erase) Command(IDC_COLOR_BOX0 + slot, STN_CLICKED);
        CursorOnCanvas(c * artMag + 1, r * artMag + 1);
        SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    }

    bool Save(std::vector<ModalStep> steps, std::vector<ModalSeen>* seen = nullptr) {
        return Answered(hMain, WM_COMMAND, IDC_SAVE_ART, 0, std::move(steps), seen);
    }

    // Frame M as drawn with art pixel (0, 0) at art-column ox, art-row oy:
    // its four pixels where that puts them and transparent around them.
    void ExpectMovedFrameAt(int ox, int oy, const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Block(ox + 6, oy + 4), Screen(Group0Color(1)));
        EXPECT_EQ(Block(ox + 7, oy + 4), Screen(Group0Color(2)));
        EXPECT_EQ(Block(ox + 8, oy + 4), Screen(Group0Color(3)));
        EXPECT_EQ(Block(ox + 7, oy + 5), Screen(Group0Color(4)));
        int opaque = 0;
        for (int r = 0; r < 30; ++r) {
            for (int c = 0; c < 30; ++c) opaque += Block(c, r) != pcolor;
        }
        EXPECT_EQ(opaque, 4) << "nothing else is drawn";
    }

    RomImage image;
};

// A picture put on the clipboard as a packed DIB.
bool PutOnClipboard(const std::vector<std::vector<uint32_t>>& rows) {
    BmpPicture bmp;
    bmp.rows = rows;
    const Bytes file = BuildBmp(bmp);
    const Bytes dib(file.begin() + 14, file.end());
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    memcpy(GlobalLock(memory), dib.data(), dib.size());
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    const bool put = SetClipboardData(CF_DIB, memory) != nullptr;
    CloseClipboard();
    return put;
}

const ModalStep kAtEnd = {"Question", PressButton(IDYES)};
const ModalStep kInPlace[] = {{"Question", PressButton(IDNO)},
                              {"Quillox Art Editor", PressButton(IDCANCEL)}};

// Slot 3 painted at art-column 2, art-row 1, which is x = -4, y = -3: a
// zoom captures it into the box, whose left and top become -4 and -3, and
// draws the picture from art-column 4, art-row 3.
TEST_F(FrameKinds, AStrokeLeftOfTheBoxIsUndoneAfterAZoomThatMovesThePicture) {
    OpenWithFrame(kFrameAt, kMovedFrame);
    ExpectMovedFrameAt(6, 4, "as read");
    Click(2, 1, 3);
    Command(IDC_ZOOM_IN, 1);  // Alt+M
    ASSERT_EQ(artMag, 4);
    EXPECT_EQ(Block(0, 0), Screen(Group0Color(3)));
    Command(IDM_UNDO, 1);
    ExpectMovedFrameAt(4, 3, "undone at 4");
    Command(IDM_UNDO, 1);
    ExpectMovedFrameAt(4, 3, "a second undo changes nothing");
    Command(IDM_REDO, 1);
    EXPECT_EQ(Block(0, 0), Screen(Group0Color(3)));
    Command(IDC_ZOOM_OUT, 1);  // Alt+D
    Command(IDC_ZOOM_OUT, 1);
    Command(IDM_UNDO, 1);
    ExpectMovedFrameAt(4, 3, "undone at 2");

    ASSERT_TRUE(Save({kAtEnd}));
    const std::vector<uint8_t> bytes = RomBytes();
    // The box keeps -4 and -3, which the zoom's capture gave it.
    const std::vector<uint8_t> stored = {0xFF, 0xFC, 0x00, 0x08, 0xFD, 0x00, 0x05, 0x00,  //
                                         0x06, 0x0A, 0x04, 0x00, 1,    2,    3,    0,     //
                                         0x06, 0x08, 0x05, 0x00, 0,    4,                 //
                                         0x00, 0x00};
    EXPECT_EQ(Slice(bytes, kRomSize, stored.size()), stored);
    EXPECT_EQ(bytes.size(), kRomSize + stored.size());
}

// Shift+D and Shift+U move the picture by a row; the shift up takes row 4
// to row 3, which a zoom's capture puts into the box, moving the picture
// up in the buffer. Undo after the zoom brings back the picture as it was
// with nothing of the moved one left behind.
TEST_F(FrameKinds, ShiftsAreUndoneAfterZoomsThatMoveThePicture) {
    OpenWithFrame(kFrameAt, kMovedFrame);
    Command(IDM_SHIFT_DOWN, 1);  // Shift+D
    Command(IDC_ZOOM_IN, 1);
    Command(IDM_UNDO, 1);
    ExpectMovedFrameAt(6, 4, "shift down undone at 4");
    Command(IDM_SHIFT_UP);
    Command(IDM_SHIFT_LEFT);
    Command(IDC_ZOOM_OUT, 1);
    Command(IDC_ZOOM_OUT, 1);
    ASSERT_EQ(artMag, 2);
    // The picture's top-left pixel is now art pixel (5, 3); the box's left
    // and top are 5 and 3, so it is drawn at art-column 10, art-row 6.
    EXPECT_EQ(Block(10, 6), Screen(Group0Color(1)));
    Command(IDM_UNDO, 1);
    Command(IDM_UNDO, 1);
    ExpectMovedFrameAt(5, 3, "both shifts undone at 2");
    Command(IDC_ZOOM_IN, 1);
    Command(IDM_REDO, 1);
    Command(IDM_REDO, 1);
    EXPECT_EQ(Block(10, 6), Screen(Group0Color(1)));
    Command(IDM_UNDO, 1);
    Command(IDM_UNDO, 1);

    ASSERT_TRUE(Save({kAtEnd}));
    const std::vector<uint8_t> bytes = RomBytes();
    // The same four pixels, each where it was read; the box keeps what the
    // zooms gave it (left 5 widened to the even 4, top 3, bottom 6).
    const std::vector<uint8_t> stored = {0x00, 0x04, 0x00, 0x08, 0x03, 0x00, 0x06, 0x00,  //
                                         0x06, 0x0A, 0x04, 0x00, 1,    2,    3,    0,     //
                                         0x06, 0x08, 0x05, 0x00, 0,    4,                 //
                                         0x00, 0x00};
    EXPECT_EQ(Slice(bytes, kRomSize, stored.size()), stored);
}

// A colour change captures and draws the frame again; its undo after a
// zoom gives back the old colour and the picture where it was.
TEST_F(FrameKinds, AColourChangeIsUndoneAfterAZoomThatMovesThePicture) {
    OpenWithFrame(kFrameAt, kMovedFrame);
    Click(1, 1, 4);  // x = -5, y = -3: the next capture grows the box to it
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, MAKEWPARAM(IDC_COLOR_BOX0 + 2, STN_DBLCLK), 0,
                         {{"Color", PickColor(255, 0, 0)}, {"Error", PressButton(IDNO)}}));
    // Drawn from art-column 5, art-row 3 since the colour change.
    Command(IDC_ZOOM_IN, 1);
    EXPECT_EQ(Block(12, 7), 0x0000F8u);
    Command(IDM_UNDO);
    EXPECT_EQ(palettes[0].colors[2], int16_t(Group0Color(2)));
    EXPECT_EQ(Block(12, 7), Screen(Group0Color(2)));
    Command(IDM_UNDO);
    ExpectMovedFrameAt(5, 3, "colour and stroke undone");
}

// A paste draws from the canvas's corner, at x = -6 and -5 of row -4; a
// shift right takes them to -5 and -4, and the zoom's capture grows the
// box's left to -5, moving the picture a column left in the buffer. Both
// steps are undone and redone there.
TEST_F(FrameKinds, APasteIsUndoneAfterAZoomThatMovesThePicture) {
    OpenWithFrame(kFrameAt, kMovedFrame);
    ASSERT_TRUE(PutOnClipboard({{Screen(Group0Color(9)), Screen(Group0Color(10))}}));
    Command(IDM_PASTE);
    EXPECT_EQ(Block(1, 0), Screen(Group0Color(10)));
    Command(IDM_SHIFT_RIGHT);
    Command(IDC_ZOOM_IN, 1);
    EXPECT_EQ(Block(0, 0), Screen(Group0Color(9))) << "x = -5 from art-column 5";
    Command(IDM_UNDO);
    Command(IDM_UNDO);
    ExpectMovedFrameAt(5, 4, "paste and shift undone at 4");
    Command(IDC_ZOOM_OUT, 1);
    Command(IDC_ZOOM_OUT, 1);
    Command(IDM_REDO);
    Command(IDM_REDO);
    EXPECT_EQ(Block(0, 0), Screen(Group0Color(9)));
    EXPECT_EQ(Block(1, 0), Screen(Group0Color(10)));
    EXPECT_EQ(Block(5 + 7, 4 + 4), Screen(Group0Color(1))) << "slot 1 shifted to x = 7";
}

// The stored frame takes 60 bytes; written back it takes 6 per remaining
// span, 10 for header and end mark. With one pixel erased the 64 bytes
// would overwrite 4 bytes of what follows: the save asks, and No writes
// nothing. With two erased the 58 bytes fit and are written without a
// question; what follows stays.
TEST_F(FrameKinds, AnInPlaceSaveThatSpillsPastTheStoredFrameAsks) {
    OpenWithFrame(kSpillAt, SpillFrame());
    // Art pixel (x, y) is drawn at art-column 1 + x: the pixel of row 0 at
    // x = 1 on column 2.
    Click(2, 0, -1);
    const std::vector<uint8_t> before = RomBytes();
    std::vector<ModalSeen> seen;
    ASSERT_TRUE(Save({kInPlace[0], kInPlace[1], {"Question", PressButton(IDNO)}}, &seen));
    EXPECT_EQ(seen[2].text, kSpillQuestion);
    EXPECT_EQ(RomBytes(), before);

    Click(4, 1, -1);
    ASSERT_TRUE(Save({kInPlace[0], kInPlace[1]}));
    const std::vector<uint8_t> bytes = RomBytes();
    std::vector<uint8_t> want = {0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x09, 0x00};
    for (uint8_t i = 2; i < 10; ++i) {
        want.insert(want.end(), {uint8_t(2 * i), uint8_t(2 * i + 2), i, 0, 0, uint8_t(i + 1)});
    }
    want.insert(want.end(), {0, 0});
    ASSERT_EQ(want.size(), 58u);
    EXPECT_EQ(Slice(bytes, kSpillAt, 58), want);
    EXPECT_EQ(Slice(bytes, kSpillAt + 58, 18), Slice(before, kSpillAt + 58, 18));
}

TEST_F(FrameKinds, AnUneditedSpillFrameSavedInPlaceAsksAndYesWritesIt) {
    OpenWithFrame(kSpillAt, SpillFrame());
    std::vector<ModalSeen> seen;
    ASSERT_TRUE(Save({kInPlace[0], kInPlace[1], {"Question", PressButton(IDYES)}}, &seen));
    EXPECT_EQ(seen[2].text, kSpillQuestion);
    const std::vector<uint8_t> bytes = RomBytes();
    EXPECT_EQ(bytes[kSpillAt + 8], 0x00) << "the first span starts at the even x 0";
    EXPECT_EQ(bytes[kSpillAt + 70 - 2], 0x00);
    EXPECT_EQ(bytes[kSpillAt + 70], 0xAB) << "written as far as the question said";
}

// A save stores the odd left edge 1 widened to 0, and the canvas shows the
// frame as a new reading of it would, from art-column 0: every pixel one
// column further left. An undo after the save still puts the erased pixel
// back at its own art coordinates, and saving again stores the frame read.
TEST_F(FrameKinds, AStepIsUndoneAfterASaveThatMovesThePicture) {
    OpenWithFrame(kSpillAt, SpillFrame());
    Click(2, 0, -1);
    ASSERT_TRUE(Save({kAtEnd}));
    EXPECT_EQ(Block(3, 1), Screen(Group0Color(2))) << "x = 3 of row 1, drawn from column 0";
    EXPECT_EQ(Block(4, 1), pcolor);
    Command(IDM_UNDO);
    EXPECT_EQ(Block(1, 0), Screen(Group0Color(1)));
    ASSERT_TRUE(Save({kAtEnd}));
    const std::vector<uint8_t> bytes = RomBytes();
    const uint32_t second = BE32(bytes, kGroup0Table) - 0x02000000u;
    std::vector<uint8_t> want = {0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x09, 0x00};
    for (uint8_t i = 0; i < 10; ++i) {
        want.insert(want.end(), {uint8_t(2 * i), uint8_t(2 * i + 2), i, 0, 0, uint8_t(i + 1)});
    }
    want.insert(want.end(), {0, 0});
    EXPECT_EQ(Slice(bytes, second, want.size()), want);
}

// Slots 40 (3 pixels drawn) and 41 (1 pixel, of slot 3's colour): the status
// bar counts the 4 pixels, zooms keep them, and the save asks about the 3
// it would make transparent.
TEST_F(FrameKinds, PixelsOfSlotsAbove15AreCountedKeptByZoomsAndAskedAboutOnSave) {
    OpenWithFrame(kFrameAt, kHighSlotFrame);
    EXPECT_STREQ(slotNote, "4 pixels of slots above 15");
    EXPECT_EQ(Block(5, 0), Screen(kSlot40Color)) << "the later span is drawn over the 9";
    Command(IDC_ZOOM_IN);
    Command(IDC_ZOOM_OUT);
    Command(IDC_ZOOM_OUT);
    EXPECT_EQ(Block(1, 0), Screen(kSlot40Color));
    EXPECT_EQ(Block(5, 0), Screen(kSlot40Color));
    EXPECT_STREQ(slotNote, "3 pixels of slots above 15")
        << "slot 41 came back from its colour as slot 3";

    const std::vector<uint8_t> before = RomBytes();
    std::vector<ModalSeen> seen;
    ASSERT_TRUE(Save({{"Question", PressButton(IDNO)}}, &seen));
    EXPECT_EQ(seen[0].text,
              "This frame has 3 pixels of palette slots above 15, which the editor cannot keep: "
              "saving makes them transparent. Save it anyway?");
    EXPECT_EQ(RomBytes(), before);

    ASSERT_TRUE(Save({{"Question", PressButton(IDYES)}, kAtEnd}));
    const std::vector<uint8_t> bytes = RomBytes();
    const std::vector<uint8_t> stored = {0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00,  //
                                         0x00, 0x06, 0x00, 0x00, 1,    0,    0,    3,
                                         2,    0,    0x00, 0x00};
    EXPECT_EQ(Slice(bytes, kRomSize, stored.size()), stored);
    EXPECT_STREQ(slotNote, "") << "the canvas shows what was saved";
    EXPECT_EQ(Block(1, 0), pcolor);
}

TEST_F(FrameKinds, PaintingOverTheHighSlotsLeavesNothingToAskAbout) {
    OpenWithFrame(kFrameAt, kHighSlotFrame);
    Click(1, 0, 7);
    Click(2, 0, 7);
    Click(5, 0, -1);
    ASSERT_TRUE(Save({kAtEnd}));
    const std::vector<uint8_t> stored = {0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00,  //
                                         0x00, 0x06, 0x00, 0x00, 1,    7,    7,    3,
                                         2,    0,    0x00, 0x00};
    EXPECT_EQ(Slice(RomBytes(), kRomSize, stored.size()), stored);
}

}  // namespace

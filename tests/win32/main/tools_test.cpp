// The artist's tools through the real main window: the mouse by real input
// (SendInput), the keys through the accelerator table as the message loop
// applies it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main.h"
#include "edit/onion_skin.h"
#include "res/resource.h"
#include "ui/canvas_view.h"
#include "ui/dlg_main.h"
#include "ui/frame_player.h"
#include "ui/main_edit.h"
#include "ui/main_state.h"
#include "ui/main_tools.h"
#include "win32/main/main_fixture.h"

namespace {

std::vector<unsigned char> Pixels(const FrameBuffer& buf) {
    return std::vector<unsigned char>(buf.data, buf.data + buf.width * buf.height * 4);
}

// Art pixel (x, y) of fbuf; '?' colour (1) when its block is not of one colour.
uint32_t Block(int x, int y) {
    const uint32_t color = uint32_t(fbuf.GetPixel(x * artMag, y * artMag));
    for (int r = 0; r < artMag; ++r) {
        for (int c = 0; c < artMag; ++c) {
            if (uint32_t(fbuf.GetPixel(x * artMag + c, y * artMag + r)) != color) return 1;
        }
    }
    return color;
}

// Pumps until the thread sees the key or button vk down or up, as the
// messages of real input reach it some time after SendInput.
void AwaitState(int vk, bool up) {
    for (int i = 0; i < 300 && (GetKeyState(vk) < 0) == up; ++i) PumpMessages(10);
    EXPECT_NE(GetKeyState(vk) < 0, up) << "key " << vk;
    PumpMessages(20);
}

void SendKey(WORD vk, bool up) {
    INPUT key = {};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = vk;
    key.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &key, sizeof key);
    AwaitState(vk, up);
}

class Tools : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        accel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL));
        SetForegroundWindow(hMain);
        PumpMessages();
    }
    void TearDown() override {
        if (GetKeyState(VK_SHIFT) < 0) SendKey(VK_SHIFT, true);
        if (GetKeyState(VK_LBUTTON) < 0) Button(MOUSEEVENTF_LEFTUP);
        MainWindowTest::TearDown();
    }

    // The real cursor over the centre of art pixel (x, y) of the canvas.
    void Over(int x, int y) { CursorOnCanvas(x * artMag + artMag / 2, y * artMag + artMag / 2); }
    void Button(DWORD flags) {
        INPUT press = {};
        press.type = INPUT_MOUSE;
        press.mi.dwFlags = flags;
        SendInput(1, &press, sizeof press);
        const bool right = (flags & (MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP)) != 0;
        AwaitState(right ? VK_RBUTTON : VK_LBUTTON,
                   (flags & (MOUSEEVENTF_LEFTUP | MOUSEEVENTF_RIGHTUP)) != 0);
    }
    // As a hand does, the pointer has arrived (the window has shown where)
    // before the button goes down; a loaded machine may take a while.
    void Click(int x, int y) {
        Over(x, y);
        const std::string here = std::to_string(x + viewx) + "," + std::to_string(y + viewy);
        for (int i = 0; i < 300 && here != status2; ++i) PumpMessages(10);
        Button(MOUSEEVENTF_LEFTDOWN);
        Button(MOUSEEVENTF_LEFTUP);
    }
    void Drag(POINT from, POINT to) {
        Over(from.x, from.y);
        Button(MOUSEEVENTF_LEFTDOWN);
        Over(to.x, to.y);
    }
    // A key as the message loop takes it: through KeyForMainWindow and
    // the accelerator table, for the window that has it.
    bool Key(WPARAM vk, HWND to = nullptr) {
        MSG msg = {};
        msg.hwnd = to ? to : hMain;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        return KeyForMainWindow(hMain, msg) && TranslateAcceleratorA(hMain, accel, &msg);
    }
    bool Checked(int id) {
        return (GetMenuState(GetMenu(hMain), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    uint32_t Ink(int slot) { return Screen(Group0Color(slot)); }

    HACCEL accel = nullptr;
};

// Every magnification: the block painted, the readout and the block the
// canvas shows under the pointer are the art pixel the pointer is over,
// here at an art pixel's left column and bottom row as well as at its centre.
TEST_F(Tools, EveryMagnificationPaintsTheArtPixelUnderTheRealPointer) {
    for (int mag : {1, 2, 3, 4, 8}) {
        SCOPED_TRACE("magnification " + std::to_string(mag));
        while (artMag < mag) Command(IDC_ZOOM_IN);
        while (artMag > mag) Command(IDC_ZOOM_OUT);
        Command(IDC_COLOR_BOX0 + 6 + mag, STN_CLICKED);
        Click(7, 5);
        EXPECT_STREQ(status2, "7,5");
        EXPECT_EQ(Block(7, 5), Ink(6 + mag));
        EXPECT_NE(Block(6, 5), Ink(6 + mag));
        EXPECT_NE(Block(7, 4), Ink(6 + mag));
        CursorOnCanvas(20 * mag, 12 * mag + mag - 1);
        Button(MOUSEEVENTF_LEFTDOWN);
        Button(MOUSEEVENTF_LEFTUP);
        EXPECT_STREQ(status2, "20,12");
        EXPECT_EQ(Block(20, 12), Ink(6 + mag));
        Compose();
        const RECT canvas = ItemRect(IDC_CANVAS);
        const int x = 7 * mag + mag / 2, y = 5 * mag + mag / 2;
        EXPECT_EQ(At(canvas.left + 2 + x, canvas.top + 2 + y), Ink(6 + mag));
    }
}

// The dialog class takes double clicks: a quick second press arrives as a
// double click, and paints (or fills, picks) as a press does.
TEST_F(Tools, ADoubleClickIsAPressToo) {
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    CursorOnCanvas(3 * 6 + 1, 3 * 6 + 1);
    SendMessageA(hMain, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(Block(6, 6), Ink(7));
    Command(IDC_COLOR_BOX0 + 2, STN_CLICKED);
    SendMessageA(hMain, WM_RBUTTONDBLCLK, MK_RBUTTON, 0);
    EXPECT_EQ(curCol, 7);
}

TEST_F(Tools, KeysChooseOneToolAtATimeWithARadioCheckAndTheStatusBarNamesIt) {
    EXPECT_EQ(currentTool, Tool::kPencil);
    EXPECT_TRUE(Checked(IDM_TOOL_PENCIL));
    struct Choice {
        WPARAM key;
        int id;
        Tool tool;
        const char* name;
    };
    const Choice choices[] = {
        {'G', IDM_TOOL_FILL, Tool::kFill, "Fill"},       {'L', IDM_TOOL_LINE, Tool::kLine, "Line"},
        {'U', IDM_TOOL_RECT, Tool::kRect, "Rectangle"},  {'I', IDM_TOOL_PICK, Tool::kPick, "Pick"},
        {'B', IDM_TOOL_PENCIL, Tool::kPencil, "Pencil"},
    };
    for (const Choice& c : choices) {
        ASSERT_TRUE(Key(c.key)) << c.name;
        EXPECT_EQ(currentTool, c.tool) << c.name;
        EXPECT_STREQ(ToolName(), c.name);
        for (int id = IDM_TOOL_PENCIL; id <= IDM_TOOL_PICK; ++id) {
            EXPECT_EQ(Checked(id), id == c.id) << c.name << " " << id;
        }
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        GetMenuItemInfoA(GetMenu(hMain), c.id, FALSE, &info);
        EXPECT_TRUE(info.fType & MFT_RADIOCHECK) << c.name;
    }
    // The described keys keep their commands: Shift+B is still the import.
    SendKey(VK_SHIFT, false);
    std::vector<ModalSeen> seen;
    MSG msg = {hMain, WM_KEYDOWN, 'B', 0};
    ModalWatch watch;
    StartWatch(watch, {{"Bitmap Importing Options", CloseBox()}});
    EXPECT_TRUE(KeyForMainWindow(hMain, msg) && TranslateAcceleratorA(hMain, accel, &msg));
    EXPECT_TRUE(AllAnswered(EndWatch(watch)));
    SendKey(VK_SHIFT, true);
    EXPECT_EQ(currentTool, Tool::kPencil);
}

// A letter typed into an edit control or another window, or sent while a
// box has disabled the main window, is not the main window's key.
TEST_F(Tools, PlainKeysAreLeftToEditControlsOtherWindowsAndBoxes) {
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 14, hMain, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    EXPECT_FALSE(Key('G', edit));
    EXPECT_FALSE(Key(VK_ESCAPE, edit));
    DestroyWindow(edit);
    HWND other = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    EXPECT_FALSE(Key('L', other));
    DestroyWindow(other);
    EnableWindow(hMain, FALSE);
    EXPECT_FALSE(Key('U'));
    EnableWindow(hMain, TRUE);
    EXPECT_EQ(currentTool, Tool::kPencil);
    EXPECT_TRUE(Key('U', GetDlgItem(hMain, IDC_GROUP_LIST)));
    EXPECT_EQ(currentTool, Tool::kRect);
}

TEST_F(Tools, FillAClickFillsTheAreaAndAShiftClickReplacesTheColour) {
    ASSERT_TRUE(Key('G'));
    Command(IDC_COLOR_BOX0 + 9, STN_CLICKED);
    const std::vector<unsigned char> before = Pixels(fbuf);
    Click(1, 1);  // the row of slot 5
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Block(x, 1), Ink(9)) << x;
    EXPECT_EQ(Block(0, 0), Ink(1));
    EXPECT_EQ(Block(4, 1), pcolor);
    const std::vector<unsigned char> filled = Pixels(fbuf);
    Click(2, 1);  // already the current slot: no change, no step
    EXPECT_EQ(history.undo.size(), 1u);
    Click(30, 30);  // the transparent rest of the editing buffer
    EXPECT_EQ(Block(4, 0), Ink(9));
    EXPECT_EQ(uint32_t(fbuf.GetPixel(fbuf.width - 1, fbuf.height - 1)), Ink(9));
    EXPECT_EQ(Block(2, 0), Ink(3));
    Command(IDM_UNDO, 1);
    EXPECT_EQ(Pixels(fbuf), filled);
    Command(IDM_UNDO, 1);
    EXPECT_EQ(Pixels(fbuf), before);
    Command(IDM_REDO, 1);
    EXPECT_EQ(Pixels(fbuf), filled);

    // Shift+click: every art pixel of slot 9 in the frame, joined or not.
    Command(IDC_COLOR_BOX0 + 2, STN_CLICKED);
    Command(IDC_DRAW_TRANS);
    Click(10, 10);
    Command(IDC_DRAW_TRANS);
    Command(IDC_COLOR_BOX0 + 1, STN_CLICKED);
    SendKey(VK_SHIFT, false);
    Click(0, 0);
    SendKey(VK_SHIFT, true);
    EXPECT_EQ(Block(1, 0), Ink(2));
    EXPECT_EQ(Block(0, 0), Ink(1));
}

TEST_F(Tools, TransparentFillErasesTheArea) {
    ASSERT_TRUE(Key('G'));
    Command(IDC_DRAW_TRANS);
    Click(3, 1);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Block(x, 1), pcolor) << x;
    EXPECT_EQ(Block(3, 0), Ink(4));
}

// While dragged the line is drawn over the view only: the editing buffer
// and the preview change on release, as one step.
TEST_F(Tools, ALineIsShownWhileDraggedAndDrawnOnRelease) {
    ASSERT_TRUE(Key('L'));
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    const std::vector<unsigned char> before = Pixels(fbuf);
    Drag({10, 10}, {16, 13});
    EXPECT_EQ(Pixels(fbuf), before);
    Compose();
    const RECT canvas = ItemRect(IDC_CANVAS);
    const RECT preview = ItemRect(IDC_PREVIEW);
    auto shown = [&](int x, int y) {
        return At(canvas.left + 2 + 3 * x + 1, canvas.top + 2 + 3 * y + 1);
    };
    EXPECT_EQ(shown(10, 10), Ink(7));
    EXPECT_EQ(shown(16, 13), Ink(7));
    EXPECT_EQ(shown(13, 10), pcolor);
    EXPECT_EQ(At(preview.left + 2 + 16, preview.top + 2 + 13), pcolor);
    Over(12, 16);
    Button(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(Block(10, 10), Ink(7));
    EXPECT_EQ(Block(12, 16), Ink(7));
    EXPECT_EQ(Block(11, 13), Ink(7));
    EXPECT_EQ(Block(16, 13), pcolor);
    Compose();
    EXPECT_EQ(shown(16, 13), pcolor);
    EXPECT_EQ(At(preview.left + 2 + 12, preview.top + 2 + 16), Ink(7));
    EXPECT_EQ(history.undo.size(), 1u);
    const std::vector<unsigned char> after = Pixels(fbuf);
    Command(IDM_UNDO, 1);
    EXPECT_EQ(Pixels(fbuf), before);
    Command(IDM_REDO, 1);
    EXPECT_EQ(Pixels(fbuf), after);
}

TEST_F(Tools, ShiftHoldsALineToMultiplesOf45Degrees) {
    ASSERT_TRUE(Key('L'));
    Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
    Drag({10, 10}, {20, 12});
    SendKey(VK_SHIFT, false);
    Button(MOUSEEVENTF_LEFTUP);
    SendKey(VK_SHIFT, true);
    for (int x = 10; x <= 20; ++x) EXPECT_EQ(Block(x, 10), Ink(7)) << x;
    EXPECT_EQ(Block(20, 12), pcolor);
    Drag({30, 10}, {36, 17});
    SendKey(VK_SHIFT, false);
    Button(MOUSEEVENTF_LEFTUP);
    SendKey(VK_SHIFT, true);
    for (int d = 0; d <= 7; ++d) EXPECT_EQ(Block(30 + d, 10 + d), Ink(7)) << d;
}

TEST_F(Tools, ARectangleIsAnOutlineAndAShiftReleaseFillsIt) {
    ASSERT_TRUE(Key('U'));
    Command(IDC_COLOR_BOX0 + 8, STN_CLICKED);
    Drag({14, 12}, {10, 10});
    Button(MOUSEEVENTF_LEFTUP);
    for (int x = 10; x <= 14; ++x) {
        EXPECT_EQ(Block(x, 10), Ink(8)) << x;
        EXPECT_EQ(Block(x, 12), Ink(8)) << x;
    }
    EXPECT_EQ(Block(10, 11), Ink(8));
    EXPECT_EQ(Block(14, 11), Ink(8));
    EXPECT_EQ(Block(12, 11), pcolor);
    Drag({20, 20}, {22, 21});
    SendKey(VK_SHIFT, false);
    Button(MOUSEEVENTF_LEFTUP);
    SendKey(VK_SHIFT, true);
    for (int y = 20; y <= 21; ++y) {
        for (int x = 20; x <= 22; ++x) EXPECT_EQ(Block(x, y), Ink(8)) << x << "," << y;
    }
    EXPECT_EQ(Block(23, 21), pcolor);
    EXPECT_EQ(history.undo.size(), 2u);
    Command(IDM_UNDO, 1);
    EXPECT_EQ(Block(21, 20), pcolor);
    EXPECT_EQ(Block(10, 10), Ink(8));
    Command(IDM_REDO, 1);
    EXPECT_EQ(Block(21, 20), Ink(8));
}

TEST_F(Tools, EscOrLeavingTheCanvasDropsTheDrag) {
    ASSERT_TRUE(Key('U'));
    Command(IDC_COLOR_BOX0 + 8, STN_CLICKED);
    const std::vector<unsigned char> before = Pixels(fbuf);
    Drag({10, 10}, {15, 15});
    ASSERT_TRUE(Key(VK_ESCAPE));
    Compose();
    const RECT canvas = ItemRect(IDC_CANVAS);
    EXPECT_EQ(At(canvas.left + 2 + 3 * 10 + 1, canvas.top + 2 + 3 * 10 + 1), pcolor);
    Over(16, 16);
    Button(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(Pixels(fbuf), before);

    ASSERT_TRUE(Key('L'));
    Drag({10, 10}, {15, 15});
    CursorOnCanvas(-10, 40);
    CursorOnCanvas(3 * 20, 3 * 20);
    Button(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(Pixels(fbuf), before);
    EXPECT_EQ(history.undo.size(), 0u);

    // Ctrl+Z with the button held takes back the last step and drops the drag.
    Click(0, 0);
    Drag({10, 10}, {15, 15});
    Command(IDM_UNDO, 1);
    Over(16, 16);
    Button(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(Pixels(fbuf), before);
}

TEST_F(Tools, PickAndARightClickMakeTheSlotUnderTheCursorCurrent) {
    ASSERT_TRUE(Key('I'));
    Click(2, 0);
    EXPECT_EQ(curCol, 3);
    Click(1, 1);
    EXPECT_EQ(curCol, 5);
    Click(20, 20);
    EXPECT_EQ(curCol, 0);
    EXPECT_EQ(history.undo.size(), 0u);
    ASSERT_TRUE(Key('B'));
    Over(3, 0);
    Button(MOUSEEVENTF_RIGHTDOWN);
    Button(MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(curCol, 4);
    Compose();
    const RECT current = ItemRect(IDC_CUR_COLOR);
    EXPECT_EQ(At((current.left + current.right) / 2, (current.top + current.bottom) / 2), Ink(4));
}

TEST_F(Tools, FlipsTurnTheFrameInPlaceAsOneStepEach) {
    const std::vector<unsigned char> before = Pixels(fbuf);
    SendKey(VK_SHIFT, false);
    EXPECT_TRUE(Key('H'));
    SendKey(VK_SHIFT, true);
    EXPECT_EQ(Block(0, 0), Ink(4));
    EXPECT_EQ(Block(3, 0), Ink(1));
    EXPECT_EQ(Block(0, 1), Ink(5));
    Command(IDM_FLIP_V);
    EXPECT_EQ(Block(0, 1), Ink(4));
    EXPECT_EQ(Block(1, 1), Ink(3));
    EXPECT_EQ(Block(0, 0), Ink(5));
    EXPECT_EQ(history.undo.size(), 2u);
    const std::vector<unsigned char> flipped = Pixels(fbuf);
    Command(IDM_UNDO, 1);
    Command(IDM_UNDO, 1);
    EXPECT_EQ(Pixels(fbuf), before);
    Command(IDM_REDO, 1);
    Command(IDM_REDO, 1);
    EXPECT_EQ(Pixels(fbuf), flipped);
}

// Frame B (row 1) covers frame A (row 0) but for its art pixels (2, 1) and
// (3, 1): only there A's slot 5 shows, halfway to the grey.
TEST_F(Tools, TheOnionSkinShowsThePreviousFrameFaintlyOnTheCanvasOnly) {
    ClickRow(IDC_FRAME_LIST, 1);
    EXPECT_FALSE(Checked(IDM_ONION_SKIN));
    Compose();
    const std::vector<unsigned char> prevPlain = Pixels(prevbuf);
    Command(IDM_ONION_SKIN);
    EXPECT_TRUE(Checked(IDM_ONION_SKIN));
    const std::vector<unsigned char> before = Pixels(fbuf);
    Compose();
    const RECT canvas = ItemRect(IDC_CANVAS);
    auto shown = [&](int x, int y) {
        return At(canvas.left + 2 + 3 * x + 1, canvas.top + 2 + 3 * y + 1);
    };
    EXPECT_EQ(shown(2, 1), FaintColor(Ink(5)));
    EXPECT_EQ(shown(3, 1), FaintColor(Ink(5)));
    EXPECT_EQ(shown(4, 1), pcolor);
    EXPECT_EQ(shown(0, 0), Ink(6));
    EXPECT_EQ(At(canvas.left + 2 + 3 * 2, canvas.top + 2 + 3 * 1 + 1), defgrcol);
    EXPECT_EQ(Pixels(fbuf), before);
    EXPECT_EQ(Pixels(prevbuf), prevPlain);
    const RECT preview = ItemRect(IDC_PREVIEW);
    EXPECT_EQ(At(preview.left + 2 + 2, preview.top + 2 + 1), pcolor);

    // What a save writes is the same with the onion skin on and off. The
    // first save aligns the frame's record, so the two after it compare.
    auto save = [&] {
        const size_t start = RomBytes().size();
        EXPECT_TRUE(
            Answered(hMain, WM_COMMAND, IDC_SAVE_ART, 0, {{"Question", PressButton(IDYES)}}));
        const std::vector<uint8_t> rom = RomBytes();
        return std::vector<uint8_t>(rom.begin() + start, rom.end());
    };
    save();
    const std::vector<uint8_t> withOnion = save();
    Command(IDM_ONION_SKIN);
    EXPECT_EQ(save(), withOnion);

    // The first row has no frame before it.
    Command(IDM_ONION_SKIN);
    ClickRow(IDC_FRAME_LIST, 0);
    Compose();
    EXPECT_EQ(shown(6, 1), pcolor);
}

class Player : public Tools {
protected:
    void Open() {
        Command(IDM_PLAY_FRAMES);
        wnd = FramePlayerWindow();
        ASSERT_NE(wnd, nullptr);
    }
    // Screen pixel (x, y) of the player's picture as shown.
    uint32_t Shown(int x, int y) {
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT view;
        GetWindowRect(GetDlgItem(wnd, IDC_FP_VIEW), &view);
        POINT corner = {view.left, view.top};
        ScreenToClient(wnd, &corner);
        HDC dc = GetDC(wnd);
        const COLORREF c = GetPixel(dc, corner.x + 2 + x, corner.y + 2 + y);
        ReleaseDC(wnd, dc);
        return c;
    }
    void Press(int id) { SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The frames shown change twice within a second (8 a second).
    bool TakesTurns() {
        std::vector<int> seen;
        for (int i = 0; i < 40 && seen.size() < 3; ++i) {
            PumpMessages(25);
            if (seen.empty() || seen.back() != player.frame) seen.push_back(player.frame);
        }
        return seen.size() == 3;
    }
    std::string Text(int id) {
        char text[64] = {};
        GetDlgItemTextA(wnd, id, text, sizeof text);
        return text;
    }
    HWND wnd = nullptr;
};

TEST_F(Player, PlaysTheGroupBesideTheEditorOwnedByTheMainWindow) {
    Open();
    EXPECT_EQ(GetWindow(wnd, GW_OWNER), hMain);
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_TRUE(IsWindowEnabled(hMain));
    EXPECT_EQ(player.count, 2);
    EXPECT_EQ(player.fps, 8);
    EXPECT_EQ(player.mag, 2);
    EXPECT_EQ(Text(IDC_FP_SPEED), "8 frames a second");
    EXPECT_EQ(Text(IDC_FP_ZOOM), "2x");
    EXPECT_TRUE(TakesTurns());
    Press(IDC_FP_PLAY);
    EXPECT_FALSE(player.playing);
    EXPECT_EQ(Text(IDC_FP_PLAY), "Play");
    const int32_t paused = player.frame;
    PumpMessages(300);
    EXPECT_EQ(player.frame, paused);
    Press(IDC_FP_NEXT);
    EXPECT_EQ(player.frame, 1 - paused);
    Press(IDC_FP_PREV);
    EXPECT_EQ(player.frame, paused);
    for (int i = 0; i < 40; ++i) Press(IDC_FP_FASTER);
    EXPECT_EQ(player.fps, 30);
    for (int i = 0; i < 40; ++i) Press(IDC_FP_SLOWER);
    EXPECT_EQ(player.fps, 1);
    EXPECT_EQ(Text(IDC_FP_SPEED), "1 frame a second");
    Press(IDC_FP_ZOOM_IN);
    Press(IDC_FP_ZOOM_IN);
    EXPECT_EQ(player.mag, 3);
    EXPECT_EQ(Text(IDC_FP_ZOOM), "3x");
    // Frame A at 3x, each art pixel a 3 x 3 block, from the corner.
    if (player.frame != 0) Press(IDC_FP_NEXT);
    EXPECT_EQ(Shown(3 * 2 + 1, 1), Ink(3));
    EXPECT_EQ(Text(IDC_FP_FRAME), "Frame 1 of 2");
    Command(IDM_PLAY_FRAMES);
    EXPECT_EQ(FramePlayerWindow(), wnd) << "a second command opens no second window";
}

// Painting goes on beside the player, which shows the frame being edited
// as the editor holds it; a saved frame shows as saved.
TEST_F(Player, ShowsTheFrameBeingEditedDuringAStrokeAndAfterASave) {
    Open();
    // It plays on while the button is held on the canvas.
    Over(20, 20);
    Button(MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(TakesTurns());
    EXPECT_EQ(mousedown, 1) << "the stroke ended";
    Button(MOUSEEVENTF_LEFTUP);
    Press(IDC_FP_PLAY);
    if (player.frame != 0) Press(IDC_FP_NEXT);
    Command(IDC_COLOR_BOX0 + 12, STN_CLICKED);
    Over(1, 0);
    Button(MOUSEEVENTF_LEFTDOWN);
    Over(3, 0);
    PumpMessages(200);
    EXPECT_EQ(mousedown, 1) << "the stroke ended";
    EXPECT_EQ(Shown(2 * 3, 0), Ink(12));
    EXPECT_EQ(Shown(2 * 1 + 1, 1), Ink(12));
    Button(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, IDC_SAVE_ART, 0, {{"Question", PressButton(IDYES)}}));
    ClickRow(IDC_FRAME_LIST, 1);
    Press(IDC_FP_NEXT);
    Press(IDC_FP_PREV);
    EXPECT_EQ(player.frame, 0);
    EXPECT_EQ(Shown(2 * 3, 0), Ink(12)) << "the saved frame, read from the ROM";
    EXPECT_EQ(Shown(0, 0), Ink(1));
    Press(IDC_FP_PLAY);
    EXPECT_TRUE(TakesTurns());
}

TEST_F(Player, FollowsTheGroupAndClosesWithTheMainWindow) {
    Open();
    ClickRow(IDC_GROUP_LIST, 3);
    PumpMessages(300);
    EXPECT_EQ(player.group, 3);
    EXPECT_EQ(player.count, 1);
    EXPECT_EQ(Text(IDC_FP_FRAME), "Frame 1 of 1");
    ModalWatch watch;
    StartWatch(watch, {});
    DestroyWindow(hMain);
    EndWatch(watch);
    hMain = nullptr;
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(FramePlayerWindow(), nullptr);
}

}  // namespace

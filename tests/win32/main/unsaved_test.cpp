// Unsaved changes through the real window: every way to another frame,
// group or ROM and every way out asks first, each answer does what it says
// with the ROM's bytes checked, and the status bar shows while there is
// something to lose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "rom/fix_checksum.h"
#include "ui/dlg_main.h"
#include "ui/main_edit.h"
#include "ui/main_state.h"
#include "win32/main/main_fixture.h"
#include "win32/soak/frame_reader.h"

namespace {

constexpr char kEditor[] = "Quillox Art Editor";
constexpr char kQuestion[] = "The art has changes that are not saved. Save them first?";
constexpr uint32_t kBase = 0x02000000;

// The ways that leave the picture in the editor.
enum class Way { GroupRow, FrameRow, Open, ExitMenu, ExitKey, CloseBox, AltF4 };

struct WayCase {
    Way way;
    const char* name;
};

const WayCase kWays[] = {
    {Way::GroupRow, "a group row"}, {Way::FrameRow, "a frame row"},
    {Way::Open, "File > Open"},     {Way::ExitMenu, "File > Exit"},
    {Way::ExitKey, "Alt+F5"},       {Way::CloseBox, "the close box"},
    {Way::AltF4, "Alt+F4"},
};

bool Closes(Way way) {
    return way == Way::ExitMenu || way == Way::ExitKey || way == Way::CloseBox || way == Way::AltF4;
}

std::vector<unsigned char> Picture() {
    return std::vector<unsigned char>(fbuf.data, fbuf.data + fbuf.width * fbuf.height * 4);
}

// Whether the message box offers Yes, No and Cancel.
ModalAction ExpectYesNoCancel(std::vector<std::string>* wrong) {
    return [wrong](HWND box) {
        for (int id : {IDYES, IDNO, IDCANCEL}) {
            if (!GetDlgItem(box, id)) wrong->push_back("no button " + std::to_string(id));
        }
    };
}

// Esc as the keyboard gives it to the box's focused button.
ModalAction PressEscape() {
    return [](HWND box) {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info);
        HWND focus = info.hwndFocus ? info.hwndFocus : box;
        PostMessageA(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        PostMessageA(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    };
}

bool HasSlot(const FrameRead& frame, int slot) {
    for (const SpanRead& span : frame.spans) {
        for (int index : span.pixels) {
            if (index == slot) return true;
        }
    }
    return false;
}

class Unsaved : public MainWindowTest {
protected:
    // Paints art pixel (6, 3) with slot 7, outside frame A's box, so the
    // frame grows and can no longer be saved in place without a question.
    void Paint(bool release = true) {
        Command(IDC_COLOR_BOX0 + 7, STN_CLICKED);
        CursorOnCanvas(19, 10);
        SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        if (release) SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    }

    // A window on the fixture ROM as it was made, showing frame A.
    void Fresh() {
        if (!IsWindow(hMain)) {
            hMain = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN),
                                       nullptr, MAIN_DLG_Func, 0);
            ASSERT_NE(hMain, nullptr);
            ShowWindow(hMain, SW_SHOW);
            PumpMessages();
        }
        WriteRomImage(FixtureRom(), rom);
        Open(rom);
        ASSERT_EQ(curArt.offset, int32_t(kFrameA));
        before = RomBytes();
        pristine = Picture();
    }

    // Takes the way while the watch answers the steps.
    std::vector<ModalSeen> Take(Way way, std::vector<ModalStep> steps) {
        UINT msg = WM_COMMAND;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        switch (way) {
            case Way::GroupRow:
                SendDlgItemMessageA(hMain, IDC_GROUP_LIST, LB_SETCURSEL, 3, 0);
                wParam = MAKEWPARAM(IDC_GROUP_LIST, LBN_SELCHANGE);
                lParam = reinterpret_cast<LPARAM>(GetDlgItem(hMain, IDC_GROUP_LIST));
                break;
            case Way::FrameRow:
                SendDlgItemMessageA(hMain, IDC_FRAME_LIST, LB_SETCURSEL, 1, 0);
                wParam = MAKEWPARAM(IDC_FRAME_LIST, LBN_SELCHANGE);
                lParam = reinterpret_cast<LPARAM>(GetDlgItem(hMain, IDC_FRAME_LIST));
                break;
            case Way::Open:
                wParam = MAKEWPARAM(IDM_OPEN, 1);  // Ctrl+O
                break;
            case Way::ExitMenu:
                wParam = IDM_EXIT;
                break;
            case Way::ExitKey:
                wParam = MAKEWPARAM(IDM_EXIT, 1);
                break;
            case Way::CloseBox:
                msg = WM_CLOSE;
                break;
            case Way::AltF4:
                msg = WM_SYSCOMMAND;
                wParam = SC_CLOSE;
                break;
        }
        std::vector<ModalSeen> met = WatchWhile(hMain, msg, wParam, lParam, std::move(steps));
        PumpMessages();
        return met;
    }

    // What going on along the way asks for: the ROM chooser of Open, and
    // the exit check's question should the header be stale.
    std::vector<ModalStep> GoingOn(Way way) {
        if (way == Way::Open) return {{"Load a Quillox Rom", TypeFileName(DosPath(rom.path))}};
        if (Closes(way)) {
            return {{{{kRomSumCaption, PressButton(IDNO), TextHas("Would you like")}}, true}};
        }
        return {};
    }

    // The way was taken: the frame or ROM it leads to is in the editor, as
    // read, or the window is gone.
    void ExpectWentOn(Way way, int32_t openedFrame) {
        if (Closes(way)) {
            EXPECT_FALSE(IsWindow(hMain));
            return;
        }
        ASSERT_TRUE(IsWindow(hMain));
        EXPECT_FALSE(HasUnsavedArt());
        if (way == Way::GroupRow) {
            EXPECT_EQ(pl1Sel, 3);
            EXPECT_EQ(curArt.offset, int32_t(kFrameC));
            EXPECT_EQ(SelectedRow(IDC_GROUP_LIST), 3);
        } else if (way == Way::FrameRow) {
            EXPECT_EQ(pl2Sel, 1);
            EXPECT_EQ(curArt.offset, int32_t(kFrameB));
            EXPECT_EQ(SelectedRow(IDC_FRAME_LIST), 1);
        } else {
            EXPECT_EQ(pl1Sel, 0);
            EXPECT_EQ(pl2Sel, 0);
            EXPECT_EQ(curArt.offset, openedFrame);
        }
    }

    // Nothing changed: frame A with its paint, the list that was clicked
    // back on the row being edited.
    void ExpectStayed(Way way, const std::vector<unsigned char>& painted) {
        ASSERT_TRUE(IsWindow(hMain));
        EXPECT_EQ(pl1Sel, 0);
        EXPECT_EQ(pl2Sel, 0);
        EXPECT_EQ(curArt.offset, int32_t(kFrameA));
        EXPECT_TRUE(Picture() == painted) << "the picture changed";
        EXPECT_TRUE(HasUnsavedArt());
        if (way == Way::GroupRow) {
            EXPECT_EQ(SelectedRow(IDC_GROUP_LIST), 0);
        }
        if (way == Way::FrameRow) {
            EXPECT_EQ(SelectedRow(IDC_FRAME_LIST), 0);
        }
    }

    std::vector<uint8_t> before;
    std::vector<unsigned char> pristine;
};

TEST_F(Unsaved, CancelEscapeOrTheCloseBoxStayOnEveryWayWithNothingChanged) {
    struct Dismissal {
        const char* name;
        ModalAction action;
    };
    const Dismissal dismissals[] = {
        {"Cancel", PressButton(IDCANCEL)}, {"Esc", PressEscape()}, {"its close box", CloseBox()}};
    Fresh();
    Paint();
    const std::vector<unsigned char> painted = Picture();
    for (const WayCase& w : kWays) {
        for (const Dismissal& d : dismissals) {
            SCOPED_TRACE(std::string(w.name) + ", " + d.name);
            std::vector<std::string> wrong;
            const std::vector<ModalSeen> met =
                Take(w.way, {{kEditor, Then({ExpectYesNoCancel(&wrong), d.action})}});
            ASSERT_TRUE(AllAnswered(met)) << Describe(met);
            ASSERT_EQ(met.size(), 1u) << Describe(met);
            EXPECT_EQ(met[0].text, kQuestion);
            EXPECT_EQ(wrong, std::vector<std::string>());
            ExpectStayed(w.way, painted);
            EXPECT_EQ(Rows(IDC_FRAME_LIST), (std::vector<std::string>{"0804C4", "0804E0"}));
            EXPECT_EQ(RomBytes(), before);
        }
    }
}

TEST_F(Unsaved, NoDropsTheChangesAndGoesOnOnEveryWay) {
    for (const WayCase& w : kWays) {
        SCOPED_TRACE(w.name);
        Fresh();
        Paint();
        std::vector<ModalStep> steps = {
            {kEditor, PressButton(IDNO), TextHas("changes that are not saved")}};
        for (ModalStep& step : GoingOn(w.way)) steps.push_back(step);
        const std::vector<ModalSeen> met = Take(w.way, steps);
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        ExpectWentOn(w.way, int32_t(kFrameA));
        if (w.way == Way::Open) {
            EXPECT_TRUE(Picture() == pristine) << "the paint was kept";
        }
        EXPECT_EQ(RomBytes(), before);
    }
}

// Yes runs the save with its questions (here: at the end of the file), and
// the way goes on once the frame is in the ROM.
TEST_F(Unsaved, YesSavesTheFrameThenGoesOnOnEveryWay) {
    for (const WayCase& w : kWays) {
        SCOPED_TRACE(w.name);
        Fresh();
        Paint();
        std::vector<ModalStep> steps = {
            {kEditor, PressButton(IDYES), TextHas("changes that are not saved")},
            {"Question", PressButton(IDYES), TextHas("end of the file")}};
        for (ModalStep& step : GoingOn(w.way)) steps.push_back(step);
        const std::vector<ModalSeen> met = Take(w.way, steps);
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        ExpectWentOn(w.way, int32_t(kRomSize));
        const std::vector<uint8_t> after = RomBytes();
        ASSERT_GT(after.size(), kRomSize);
        EXPECT_EQ(BE32(after, kGroup0Table), kBase + kRomSize);
        std::vector<uint8_t> head = Slice(after, 0, kRomSize);
        for (uint32_t i = 0; i < 4; ++i) head[kGroup0Table + i] = before[kGroup0Table + i];
        EXPECT_TRUE(head == before) << "bytes other than the frame and its entry changed";
        const FrameRead saved = DecodeFrame(after, kRomSize);
        EXPECT_TRUE(HasSlot(saved, 7)) << "the paint is not in the saved frame";
    }
}

// A save that ends without writing keeps the editor where it is: declined
// at the question about overwriting (its position prompt cancelled, so it
// goes in place over frame B), or refused because the ROM grew behind the
// editor's back.
TEST_F(Unsaved, YesWithASaveThatIsNotMadeStays) {
    struct Case {
        const char* name;
        bool grow;
        std::vector<ModalStep> save;
    };
    const Case cases[] = {
        {"declined",
         false,
         {{"Question", PressButton(IDNO), TextHas("end of the file")},
          {kEditor, PressButton(IDCANCEL), IsInputBox},
          {"Question", PressButton(IDNO), TextHas("overwrites frame 1 of group 0")}}},
        {"refused",
         true,
         {{"Question", PressButton(IDYES), TextHas("end of the file")},
          {kEditor, PressButton(IDOK), TextHas("Nothing was written to the ROM.")}}},
    };
    for (const Case& c : cases) {
        for (const WayCase& w : kWays) {
            SCOPED_TRACE(std::string(c.name) + ", " + w.name);
            Fresh();
            if (c.grow) {
                std::FILE* file = std::fopen(rom.path.c_str(), "ab");
                ASSERT_NE(file, nullptr);
                std::fputs("more", file);
                std::fclose(file);
                before = RomBytes();
            }
            Paint();
            const std::vector<unsigned char> painted = Picture();
            std::vector<ModalStep> steps = {
                {kEditor, PressButton(IDYES), TextHas("changes that are not saved")}};
            steps.insert(steps.end(), c.save.begin(), c.save.end());
            const std::vector<ModalSeen> met = Take(w.way, steps);
            ASSERT_TRUE(AllAnswered(met)) << Describe(met);
            ExpectStayed(w.way, painted);
            EXPECT_EQ(RomBytes(), before);
        }
    }
}

// Nothing to lose, nothing asked: as read, after a save, after undoing back
// to what was read or saved, after a change of colours only.
TEST_F(Unsaved, NoQuestionWithoutChangesToThePicture) {
    const auto asksNothing = [this](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(HasUnsavedArt());
        std::vector<ModalSeen> met;
        EXPECT_TRUE(Answered(hMain, WM_COMMAND, MAKEWPARAM(IDC_FRAME_LIST, LBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(GetDlgItem(hMain, IDC_FRAME_LIST)), {}, &met))
            << Describe(met);
    };
    Fresh();
    asksNothing("as read");
    Paint();
    Command(IDM_UNDO);
    asksNothing("a paint undone");
    Paint();
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, IDC_SAVE_ART, 0,
                         {{"Question", PressButton(IDYES), TextHas("end of the file")}}));
    asksNothing("saved");
    Paint();
    Command(IDM_SHIFT_RIGHT);
    Command(IDM_UNDO);
    Command(IDM_UNDO);
    asksNothing("two steps undone back to the save");
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, MAKEWPARAM(IDC_COLOR_BOX0 + 3, STN_DBLCLK), 0,
                         {{"Color", PickColor(200, 100, 50)},
                          {"Error", PressButton(IDNO), TextHas("save these changes")}}));
    const int16_t changed = palettes[0].colors[3];
    asksNothing("a colour changed in the editor only");
    EXPECT_EQ(palettes[0].colors[3], changed) << "the palette stays across frames";
}

// A shift counts as a change, and so does a stroke still held when the
// window is closed.
TEST_F(Unsaved, EveryChangeOfThePictureCounts) {
    Fresh();
    Command(IDM_SHIFT_DOWN, 1);
    EXPECT_TRUE(HasUnsavedArt()) << "shift";
    Fresh();
    Paint(false);
    std::vector<ModalSeen> met = Take(Way::AltF4, {{kEditor, PressButton(IDCANCEL)}});
    ASSERT_TRUE(AllAnswered(met)) << Describe(met);
    EXPECT_EQ(met.size(), 1u);
    EXPECT_EQ(mousedown, 0) << "the stroke goes on under the question";
    EXPECT_TRUE(HasUnsavedArt()) << "held stroke";
    Command(IDM_UNDO);
    EXPECT_TRUE(Picture() == pristine) << "the held stroke is one step";
}

// A zoom with the button still held ends the stroke with the step it made,
// so moves after it paint nothing that no step would hold.
TEST_F(Unsaved, AStrokeHeldThroughAZoomEndsWithIt) {
    Fresh();
    Paint(false);
    Command(IDC_ZOOM_IN, 1);  // Alt+M
    EXPECT_EQ(mousedown, 0);
    EXPECT_TRUE(HasUnsavedArt());
    const std::vector<unsigned char> zoomed = Picture();
    CursorOnCanvas(40, 40);
    SendMessageA(hMain, WM_MOUSEMOVE, MK_LBUTTON, 0);
    EXPECT_TRUE(Picture() == zoomed) << "painted after the zoom";
    Command(IDM_UNDO);
    EXPECT_FALSE(HasUnsavedArt());
    Command(IDC_ZOOM_OUT);
}

// On Exit the question comes first, then the exit check on the stale
// header; No to both leaves the ROM as it was.
TEST_F(Unsaved, OnExitTheQuestionComesBeforeTheExitCheck) {
    Fresh();
    TempFile stale;
    WriteRomImage(FixtureRom(true), stale);
    Open(stale);
    const std::vector<uint8_t> staleBefore = ReadBytes(stale.path);
    Paint();
    std::vector<ModalSeen> met =
        Take(Way::CloseBox, {{kEditor, PressButton(IDNO), TextHas("changes that are not saved")},
                             {kRomSumCaption, PressButton(IDNO), TextHas("Would you like")}});
    ASSERT_TRUE(AllAnswered(met)) << Describe(met);
    ASSERT_EQ(met.size(), 2u);
    EXPECT_EQ(met[0].text, kQuestion);
    EXPECT_FALSE(IsWindow(hMain));
    EXPECT_EQ(ReadBytes(stale.path), staleBefore);
}

// The first click of a double click on another row asks; turned down, the
// double click repoints nothing, while a later one does. Answered No, it
// goes on to the prompt for the row clicked.
TEST_F(Unsaved, ADoubleClickOnAnotherRowAsksAtItsFirstClick) {
    Fresh();
    Paint();
    const LPARAM list = reinterpret_cast<LPARAM>(GetDlgItem(hMain, IDC_FRAME_LIST));
    const auto doubleClick = [&](std::vector<ModalStep> steps) {
        SendDlgItemMessageA(hMain, IDC_FRAME_LIST, LB_SETCURSEL, 1, 0);
        ModalWatch watch;
        StartWatch(watch, std::move(steps));
        SendMessageA(hMain, WM_COMMAND, MAKEWPARAM(IDC_FRAME_LIST, LBN_SELCHANGE), list);
        SendMessageA(hMain, WM_COMMAND, MAKEWPARAM(IDC_FRAME_LIST, LBN_DBLCLK), list);
        return EndWatch(watch);
    };
    std::vector<ModalSeen> met =
        doubleClick({{kEditor, PressButton(IDCANCEL), TextHas("changes that are not saved")}});
    EXPECT_TRUE(AllAnswered(met)) << Describe(met);
    EXPECT_EQ(met.size(), 1u) << "a prompt for the frame being edited";
    EXPECT_EQ(pl2Sel, 0);
    EXPECT_EQ(RomBytes(), before);

    // A double click on the row being edited once that one is over asks
    // for its address as ever.
    Sleep(GetDoubleClickTime() + 100);
    met = WatchWhile(hMain, WM_COMMAND, MAKEWPARAM(IDC_FRAME_LIST, LBN_DBLCLK), list,
                     {{kEditor, PressButton(IDCANCEL), IsInputBox},
                      {"Error", PressButton(IDOK), TextHas("Invalid Address")}});
    EXPECT_TRUE(AllAnswered(met)) << Describe(met);

    met = doubleClick({{kEditor, PressButton(IDNO), TextHas("changes that are not saved")},
                       {kEditor, AnswerInput("A0000"), IsInputBox}});
    EXPECT_TRUE(AllAnswered(met)) << Describe(met);
    EXPECT_EQ(pl2Sel, 1);
    EXPECT_EQ(curArt.offset, int32_t(kFrameB));
    const std::vector<uint8_t> after = RomBytes();
    EXPECT_EQ(BE32(after, kGroup0Table), kBase + kFrameA);
    EXPECT_EQ(BE32(after, kGroup0Table + 4), kBase + kSpare);
}

// The mark of unsaved changes: a field of its own left of the tool's, which
// stands next to the coordinates, with its separator; the status text and
// the title stay as they are.
TEST_F(Unsaved, TheStatusBarShowsUnsavedChangesUntilSavedUndoneOrReadAgain) {
    Fresh();
    SendMessageA(hMain, WM_EXITMENULOOP, FALSE, 0);  // "Ready", not what a write left
    char title[64] = {};
    GetWindowTextA(hMain, title, sizeof title);
    // The fields' separators, in the separator's shade, left of the
    // coordinates' one: the first opens the tool's field, a second the mark,
    // with text between the two.
    const auto marked = [this] {
        Compose();
        const int bar = shotHeight - 21;
        std::vector<int> separators;
        for (int x = shotWidth - 107; x > shotWidth / 2; --x) {
            if (At(x, bar + 3) == 0xE4DFDCu && At(x, bar + 1) == 0xF8F3F0u) separators.push_back(x);
        }
        if (separators.size() < 2) return false;
        int inkLeft = shotWidth, inkRight = -1;
        for (int y = bar + 1; y < shotHeight; ++y) {
            for (int x = separators[1] + 1; x < separators[0]; ++x) {
                if (At(x, y) != 0) continue;
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
        EXPECT_GT(inkRight, inkLeft) << "the field without its text";
        return true;
    };
    EXPECT_FALSE(marked()) << "as read";
    Paint();
    EXPECT_TRUE(marked()) << "painted";
    EXPECT_STREQ(status, "Ready");
    Command(IDM_UNDO);
    EXPECT_FALSE(marked()) << "undone";
    Command(IDM_REDO);
    EXPECT_TRUE(marked()) << "redone";
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, IDC_SAVE_ART, 0,
                         {{"Question", PressButton(IDYES), TextHas("end of the file")}}));
    EXPECT_FALSE(marked()) << "saved";
    Command(IDM_UNDO);
    EXPECT_TRUE(marked()) << "undone past the save";
    ClickRow(IDC_FRAME_LIST, 1);
    EXPECT_FALSE(marked()) << "another frame read";
    char now[64] = {};
    GetWindowTextA(hMain, now, sizeof now);
    EXPECT_STREQ(now, title);
    EXPECT_STREQ(title, "Quillox Art Editor");
}

}  // namespace

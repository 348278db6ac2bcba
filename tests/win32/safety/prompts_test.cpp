// Win32 tests of the main window while one of its boxes is open.
// While a box of the main window is open the window can be neither clicked
// nor used, and when it is closed under the box (WM_CLOSE still reaches a
// disabled window), the command that opened the box writes nothing after it:
// the exit check is the last thing that touches the ROM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "rom/fix_checksum.h"
#include "ui/dlg_main.h"
#include "ui/main_state.h"
#include "win32/safety/safety_window.h"
#include "win32/soak/frame_reader.h"

namespace {

using Prompts = SafetyTest;

// The close is posted, not sent, so the callback returns at once and the message is handled while
// the prompt is still open. The window handle is copied into the callback, which therefore keeps
// its target when the test later assigns a new window to hMain.
ModalAction CloseUnderTheBox(HWND hMain) {
    return [hMain](HWND) { PostMessageA(hMain, WM_CLOSE, 0, 0); };
}

TEST_F(Prompts, ClosingTheWindowDuringAPromptWritesNothingAfterTheExitCheck) {
    struct Case {
        const char* name;
        int control, code;
        bool saving;  // the save's position prompt, else the repoint prompt
        int exitAnswer;
    };
    const Case cases[] = {
        {"the save's position prompt, exit check No", IDC_SAVE_ART, BN_CLICKED, true, IDNO},
        {"the save's position prompt, exit check Yes", IDC_SAVE_ART, BN_CLICKED, true, IDYES},
        {"the repoint prompt, exit check No", IDC_FRAME_LIST, LBN_DBLCLK, false, IDNO},
        {"the repoint prompt, exit check Yes", IDC_FRAME_LIST, LBN_DBLCLK, false, IDYES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A finished case leaves no window behind, so the next one creates its own and opens a
        // fresh ROM. The comparisons below rely on rom and before belonging to that ROM.
        if (!IsWindow(hMain)) {
            hMain = CreateMain();
            OpenFresh("again.bin");
        }
        // LB_SETCURSEL sends no selection notification, so this marks row 0 for the double click
        // without running the command for a newly selected frame.
        SendDlgItemMessageA(hMain, IDC_FRAME_LIST, LB_SETCURSEL, 0, 0);
        std::vector<ModalStep> steps;
        // Answering No to saving at the end of the file is what leads to the position prompt; the
        // repoint command opens its prompt directly.
        if (c.saving) steps.push_back({"Question", PressButton(IDNO), TextHas("end of the file")});
        steps.push_back({kEditor, CloseUnderTheBox(hMain), IsInputBox});
        steps.push_back({kRomSumCaption, PressButton(c.exitAnswer), TextHas("Would you like")});
        const std::vector<ModalSeen> met =
            Command(hMain, c.control, c.code, WithErrorBoxes(std::move(steps)));
        PumpMessages();
        EXPECT_TRUE(AllAnswered(met)) << Describe(met);
        // Index of the input box among the steps. When saving, the question is 0, the prompt 1 and
        // the exit check 2; when repointing, the prompt is 0 and the exit check 1. Both the prompt
        // and the check after it must have been reached, or the case has tested nothing.
        const size_t prompt = c.saving ? 1 : 0;
        EXPECT_TRUE(Took(met, int(prompt)) && Took(met, int(prompt) + 1)) << Describe(met);
        EXPECT_FALSE(IsWindow(hMain));
        const Bytes after = ReadBytes(rom);
        if (c.exitAnswer == IDNO) {
            EXPECT_EQ(after, before) << "written after the window was gone";
        } else {
            // Only the header repair, and it holds for the file as it ends.
            EXPECT_EQ(StrayChanges(before, after,
                                   {{size_t(kRomSumOffset), 2}, {size_t(kRomEndOffset), 4}}),
                      std::vector<size_t>());
            // Both fields are compared with values worked out from the finished file, so a write
            // after the repair that changed the sum or the length would show here. The end field
            // holds the last address, not the size: a file of 0x100000 bytes stores 0xFFFFF.
            EXPECT_EQ(BE16(after, kRomSumOffset), WordSum(after));
            EXPECT_EQ(BE32(after, kRomEndOffset), uint32_t(after.size() - 1));
        }
    }
}

// Every box the window opens is owned by it, so the window is disabled
// (a click on it goes nowhere) until the box is closed.
TEST_F(Prompts, EveryBoxIsOwnedByTheWindowWhichIsDisabledMeanwhile) {
    std::vector<std::string> wrong;
    const auto owned = [&wrong](const HWND* owner, const char* what, ModalAction answer) {
        return Then({[&wrong, owner, what](HWND box) {
                         if (GetWindow(box, GW_OWNER) != *owner)
                             wrong.push_back(std::string(what) + ": not owned by its window");
                         if (IsWindowEnabled(*owner))
                             wrong.push_back(std::string(what) + ": its window stays enabled");
                     },
                     answer});
    };
    HWND importDialog = nullptr;
    const HWND* main = &hMain;
    const auto remember = [&importDialog](HWND box) { importDialog = box; };
    struct Case {
        const char* name;
        int control, code;
        std::vector<ModalStep> boxes;
    };
    const std::vector<Case> cases = {
        {"open",
         IDM_OPEN,
         0,
         {{"Quillox Art Editor", owned(main, "the unsaved-changes question", PressButton(IDNO)),
           TextHas("not saved")},
          {"Load a Quillox Rom", owned(main, "the ROM chooser", PressButton(IDCANCEL))}}},
        {"save",
         IDC_SAVE_ART,
         BN_CLICKED,
         {{"Question", owned(main, "the end-of-file question", PressButton(IDNO)),
           TextHas("end of the file")},
          {kEditor, owned(main, "the position prompt", PressButton(IDCANCEL)), IsInputBox},
          {"Question", owned(main, "the spill question", PressButton(IDNO)), TextHas("larger")}}},
        {"repoint",
         IDC_FRAME_LIST,
         LBN_DBLCLK,
         {{kEditor, owned(main, "the address prompt", PressButton(IDCANCEL)), IsInputBox},
          {"Error", owned(main, "Invalid Address", PressButton(IDOK))}}},
        {"export bitmap",
         IDC_EXPORT_BITMAP,
         BN_CLICKED,
         {{"Export a Bitmap File", owned(main, "the bitmap chooser", PressButton(IDCANCEL))}}},
        {"export pixels",
         IDC_EXPORT_PIXELS,
         BN_CLICKED,
         {{"Export a Uncompressed Art File",
           owned(main, "the tile chooser", PressButton(IDCANCEL))}}},
        {"import pixels",
         IDC_IMPORT_PIXELS,
         BN_CLICKED,
         {{"Import an Uncompressed Art File",
           owned(main, "the tile import chooser", PressButton(IDCANCEL))}}},
        {"import SC",
         IDC_IMPORT_SC,
         BN_CLICKED,
         {{"Choose the .SC file you would like to use to import",
           owned(main, "the SC chooser", PressButton(IDCANCEL))}}},
        {"colour",
         IDC_COLOR_BOX0 + 1,
         STN_DBLCLK,
         {{"Color", owned(main, "the colour chooser", PickColor(10, 20, 30))},
          {"Error", owned(main, "the palette question", PressButton(IDNO)),
           TextHas("save these changes")}}},
        {"import bitmap",
         IDC_IMPORT_BITMAP,
         BN_CLICKED,
         {{"Bitmap Importing Options",
           owned(main, "the bitmap import dialog", Then({remember, PostClick(IDC_BI_BROWSE)})),
           true},
          {"Import a Bitmap File",
           owned(&importDialog, "the bitmap chooser of the import", PressButton(IDCANCEL))},
          {"Bitmap Importing Options", [](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); }}}},
        {"what is this",
         IDC_GROUP_HELP,
         BN_CLICKED,
         {{"What is this?", owned(main, "the explanation", PressButton(IDOK))}}},
        {"about",
         IDM_ABOUT,
         0,
         {{"About Quillox Art Editor", owned(main, "the About box", PressButton(IDOK))}}},
    };
    // Shifted one pixel right, the frame no longer fits its stored place, so
    // the save in place asks about the bytes behind it.
    Command(hMain, IDM_SHIFT_RIGHT, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ModalSeen> met = Command(hMain, c.control, c.code, c.boxes);
        EXPECT_TRUE(AllAnswered(met)) << Describe(met);
        EXPECT_EQ(met.size(), c.boxes.size()) << Describe(met);
        EXPECT_TRUE(IsWindowEnabled(hMain));
    }
    EXPECT_EQ(wrong, std::vector<std::string>());
    EXPECT_EQ(ReadBytes(rom), before);
}

POINT RowOnScreen(HWND hMain, int list, int row) {
    RECT rect = {};
    SendDlgItemMessageA(hMain, list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    POINT at = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    // LB_GETITEMRECT answers in the list's own client coordinates, so the conversion has to use
    // the list and not the main window. A row from (0, 26) to (100, 39) has its middle at (50, 32)
    // before it.
    ClientToScreen(GetDlgItem(hMain, list), &at);
    return at;
}

// Paint on frame 0 of group 0, Alt+S, No, and while the position prompt is
// open click row 2 of the group list: the click goes nowhere, so frame 0
// with its paint is what is saved, and only its entry changes.
TEST_F(Prompts, AClickOnTheWindowWhileAPromptIsOpenGoesNowhere) {
    Command(hMain, IDC_COLOR_BOX0 + 7, STN_CLICKED);
    RECT canvas;
    GetWindowRect(GetDlgItem(hMain, IDC_CANVAS), &canvas);
    ASSERT_TRUE(CursorTo({canvas.left + 4, canvas.top + 4}));
    // Press and release are sent, so the paint is in fbuf before the save command starts.
    SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    const POINT row2 = RowOnScreen(hMain, IDC_GROUP_LIST, 2);
    const auto clickRow2 = [row2](HWND) {
        // The pause leaves the window time to react to the click before the prompt is answered;
        // without it a wrongly accepted click could go unnoticed.
        ClickAt(row2);
        Sleep(300);
    };
    // MoveAside comes first so that the prompt does not cover row 2 and take the click itself. The
    // entry is answered last, because that closes the box.
    const std::vector<ModalSeen> met =
        Command(hMain, IDC_SAVE_ART, 1,
                WithErrorBoxes(
                    {{"Question", PressButton(IDNO), TextHas("end of the file")},
                     {kEditor, Then({MoveAside(), clickRow2, AnswerInput("A0000")}), IsInputBox}}));
    ASSERT_TRUE(AllAnswered(met)) << Describe(met);
    ASSERT_EQ(met.size(), 2u) << Describe(met);
    EXPECT_EQ(pl1Sel, 0);
    // No row was ever selected in this list, so LB_ERR shows that the click did not reach it.
    EXPECT_EQ(SendDlgItemMessageA(hMain, IDC_GROUP_LIST, LB_GETCURSEL, 0, 0), LB_ERR);
    const Bytes after = ReadBytes(rom);
    EXPECT_EQ(StrayChanges(before, after,
                           {{size_t(kTypedAt), StoredBytes(curArt)}, {size_t(pdata[0]), 4}}),
              std::vector<size_t>());
    // An entry is the file position plus 0x02000000, so the typed A0000 is stored as 0x020A0000.
    EXPECT_EQ(BE32(after, size_t(pdata[0])), 0x02000000u + uint32_t(kTypedAt));
    EXPECT_TRUE(DecodeFrame(after, kTypedAt) == FrameOf(curArt));
    // Without this check the test would also pass if the unpainted frame had been saved.
    EXPECT_NE(FrameOf(curArt), DecodeFrame(before, kFrameAt)) << "the paint was lost";

    // With no box open the same click selects the row.
    ClickAt(row2);
    PumpMessages(300);
    EXPECT_EQ(pl1Sel, 2) << "the click never reached the window";
}

// Digits typed as soon as the prompt opens go into its entry.
TEST_F(Prompts, ThePromptOpensWithTheFocusInItsEntry) {
    HWND focus = nullptr, entry = nullptr;
    const auto typeAtOnce = [&focus, &entry](HWND box) {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        // The box's thread is asked by its id, because GetFocus would report only the focus of the
        // calling thread. cbSize has to be filled in beforehand or the call fails.
        GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info);
        focus = info.hwndFocus;
        entry = GetDlgItem(box, IDC_INPUT_EDIT);
        // Keys as the keyboard sends them, to whatever has the focus.
        std::vector<INPUT> keys;
        // The virtual key codes of letters and digits equal their capital ASCII codes. Six keys,
        // each pressed and released, make twelve events, and the final Return accepts the entry.
        for (const WORD key :
             {WORD('A'), WORD('0'), WORD('0'), WORD('0'), WORD('0'), WORD(VK_RETURN)}) {
            for (const DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
                INPUT in = {};
                in.type = INPUT_KEYBOARD;
                in.ki.wVk = key;
                in.ki.dwFlags = up;
                keys.push_back(in);
            }
        }
        // A single call keeps the events together, so no other input can come between the digits.
        SendInput(UINT(keys.size()), keys.data(), sizeof(INPUT));
    };
    const std::vector<ModalSeen> met =
        Command(hMain, IDC_SAVE_ART, BN_CLICKED,
                WithErrorBoxes({{"Question", PressButton(IDNO), TextHas("end of the file")},
                                {kEditor, typeAtOnce, IsInputBox}}));
    EXPECT_TRUE(AllAnswered(met)) << Describe(met);
    EXPECT_EQ(focus, entry);
    // The position arrives only if the keys went into the entry, so this confirms the focus by its
    // effect.
    EXPECT_EQ(pointers[0].entries[0], kTypedAt) << "the typed position was not taken";
}

}  // namespace

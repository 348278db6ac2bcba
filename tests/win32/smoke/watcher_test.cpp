// Win32 tests of the modal box watcher.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "res/resource.h"
#include "support/files.h"
#include "win32/support/modal_watch.h"

// The watcher answers the platform's real boxes, so the window tests that
// rely on it can trust it.
namespace {

// Opens real message boxes, common dialogs and a dialog template on the test's own thread and
// checks how the watcher deals with them. Each watcher test keeps one order: StartWatch with the
// expected steps, then the calls that open boxes, then EndWatch, whose records are compared with
// the steps. The watch must start first, because a modal call returns only when its box is gone
// and nothing after it could answer. Later tests cover boxes that are left alone, missing,
// unexpected or optional.
TEST(Watcher, AnswersMessageBoxesWithTheButtonAskedFor) {
    // IDYES is the default button of an MB_YESNO box, so only the IDNO round shows that the
    // requested button is pressed.
    for (int button : {IDYES, IDNO}) {
        ModalWatch w;
        StartWatch(w, {{"Question", PressButton(button)}});
        int got = MessageBoxA(nullptr, "Go on?", "Question", MB_YESNO);
        auto seen = EndWatch(w);
        EXPECT_EQ(got, button);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(AllAnswered(seen));
        EXPECT_EQ(seen[0].text, "Go on?");
    }
}

TEST(Watcher, AnswersBoxesOneAfterAnother) {
    ModalWatch w;
    StartWatch(w, {{"First", PressButton(IDOK)}, {"Second", PressButton(IDCANCEL)}});
    int first = MessageBoxA(nullptr, "1", "First", MB_OK);
    int second = MessageBoxA(nullptr, "2", "Second", MB_OKCANCEL);
    auto seen = EndWatch(w);
    EXPECT_EQ(first, IDOK);
    EXPECT_EQ(second, IDCANCEL);
    EXPECT_TRUE(AllAnswered(seen));
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Watcher, TypesANameIntoTheOpenFileBox) {
    std::string dir = MakeTempDir("watch");
    ASSERT_FALSE(dir.empty());
    std::string path = dir + "\\picked.bin";
    // OFN_FILEMUSTEXIST makes the dialog refuse a name that is not on disk, so the file is created
    // first; it may be empty.
    ASSERT_TRUE(WriteBytes(path, {}));

    char buf[260] = "";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    // The list ends with two nulls: the one written here and the literal's own terminator.
    ofn.lpstrFilter = "All Files\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buf;
    ofn.nMaxFile = sizeof buf;
    ofn.lpstrTitle = "Pick One";
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    ModalWatch w;
    StartWatch(w, {{"Pick One", TypeFileName(path)}});
    BOOL ok = GetOpenFileNameA(&ofn);
    auto seen = EndWatch(w);
    EXPECT_TRUE(ok);
    // Windows file names ignore case, so the returned path may differ from the typed one in case.
    EXPECT_STRCASEEQ(buf, path.c_str());
    EXPECT_TRUE(AllAnswered(seen));
}

TEST(Watcher, PicksAColourInTheColourChooser) {
    COLORREF custom[16] = {};
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof cc;
    // CC_RGBINIT starts the dialog at this colour; it differs from the picked one, so an untouched
    // result fails the test.
    cc.rgbResult = RGB(1, 2, 3);
    cc.lpCustColors = custom;
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    ModalWatch w;
    StartWatch(w, {{"Color", PickColor(200, 16, 40)}});
    BOOL ok = ChooseColorA(&cc);
    auto seen = EndWatch(w);
    EXPECT_TRUE(ok);
    EXPECT_EQ(cc.rgbResult, RGB(200, 16, 40));
    EXPECT_TRUE(AllAnswered(seen));
}

// Ends with 1 after OK and 2 after Cancel, both distinct from the 0 or -1 with which
// DialogBoxParamA reports failure. Returning FALSE leaves a message to the dialog manager.
INT_PTR CALLBACK EchoInputProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDOK) {
        char text[32] = {};
        GetDlgItemTextA(dlg, IDC_INPUT_EDIT, text, sizeof text);
        // A nested box while the dialog stays open.
        MessageBoxA(dlg, text, "Echo", MB_OK);
        // Reached only after the Echo box closes, so the dialog is still open while that box is
        // answered.
        EndDialog(dlg, 1);
    }
    if (LOWORD(wParam) == IDCANCEL) EndDialog(dlg, 2);
    return TRUE;
}

TEST(Watcher, DrivesANestedBoxWhileItsDialogStaysOpen) {
    ModalWatch w;
    // The text must be set before the click, because EchoInputProc reads the edit control as soon
    // as IDOK arrives.
    StartWatch(w, {{"Quillox Art Editor",
                    Then({SetItemText(IDC_INPUT_EDIT, "1a2b"), PostClick(IDOK)}), true},
                   {"Echo", PressButton(IDOK)}});
    INT_PTR got = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_INPUT), nullptr,
                                  EchoInputProc, 0);
    auto seen = EndWatch(w);
    EXPECT_EQ(got, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(AllAnswered(seen));
    EXPECT_EQ(seen[1].text, "1a2b");
}

TEST(Watcher, NeverHangsOnABoxThatIsNotAnswered) {
    ModalWatch w;
    // With a null action the box is found but no button is chosen for it; the modal call must
    // return all the same.
    StartWatch(w, {{"Stubborn", nullptr, false, 300}});
    int got = MessageBoxA(nullptr, "?", "Stubborn", MB_OKCANCEL);
    auto seen = EndWatch(w);
    EXPECT_EQ(got, IDCANCEL);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].found);
    EXPECT_FALSE(seen[0].closed);
    EXPECT_FALSE(AllAnswered(seen));
}

TEST(Watcher, ReportsABoxThatNeverCameAndCancelsOneNobodyAskedFor) {
    ModalWatch w;
    StartWatch(w, {{"Never", PressButton(IDOK), false, 200}});
    int got = MessageBoxA(nullptr, "surprise", "Unasked", MB_YESNO);
    auto seen = EndWatch(w);
    // A Yes/No box has no Cancel button, so the test does not fix the result, only that the box
    // was not agreed to.
    EXPECT_NE(got, IDYES);
    // The step that got no box still has a record, at index 0; the unasked box follows at index 1.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].closed);
    EXPECT_FALSE(seen[0].found);
    EXPECT_FALSE(seen[1].expected);
    EXPECT_EQ(seen[1].caption, "Unasked");
    EXPECT_EQ(seen[1].text, "surprise");
    EXPECT_FALSE(AllAnswered(seen));
}

TEST(Watcher, AnswersABoxWithTheFirstOfItsAnswersThatFits) {
    // Two alternatives share a caption, so their text decides. "Do you refuse?" lacks "agree" but
    // holds "refuse", which gives answer 1.
    const ModalStep either = AnyOf({{"Question", PressButton(IDYES), TextHas("agree")},
                                    {"Question", PressButton(IDNO), TextHas("refuse")},
                                    {"Notice", PressButton(IDOK)}});
    ModalWatch w;
    // Each box uses up one step, so three boxes need the same choice three times.
    StartWatch(w, {either, either, either});
    int refused = MessageBoxA(nullptr, "Do you refuse?", "Question", MB_YESNO);
    int noticed = MessageBoxA(nullptr, "Noted.", "Notice", MB_OK);
    int agreed = MessageBoxA(nullptr, "Do you agree?", "Question", MB_YESNO);
    auto seen = EndWatch(w);
    EXPECT_EQ(refused, IDNO);
    EXPECT_EQ(noticed, IDOK);
    EXPECT_EQ(agreed, IDYES);
    ASSERT_EQ(seen.size(), 3u) << Describe(seen);
    EXPECT_TRUE(AllAnswered(seen)) << Describe(seen);
    EXPECT_EQ(seen[0].answer, 1);
    EXPECT_EQ(seen[1].answer, 2);
    EXPECT_EQ(seen[2].answer, 0);
    EXPECT_EQ(seen[2].step, 2);
}

TEST(Watcher, PassesOverOptionalStepsWhoseBoxesDoNotCome) {
    ModalWatch w;
    // Question passes over step 0 and takes step 1. Refused then takes step 2, not step 0, because
    // the search only moves forward. Step 3 stays unused, yet AllAnswered holds.
    StartWatch(w, Optional({{"Refused", PressButton(IDOK)},
                            {"Question", PressButton(IDYES)},
                            {"Refused", PressButton(IDOK)},
                            {"Last", PressButton(IDOK)}}));
    int asked = MessageBoxA(nullptr, "Go on?", "Question", MB_YESNO);
    int refused = MessageBoxA(nullptr, "No.", "Refused", MB_OK);
    auto seen = EndWatch(w);
    EXPECT_EQ(asked, IDYES);
    EXPECT_EQ(refused, IDOK);
    EXPECT_TRUE(AllAnswered(seen)) << Describe(seen);
    EXPECT_FALSE(Took(seen, 0));
    EXPECT_TRUE(Took(seen, 1));
    EXPECT_TRUE(Took(seen, 2));
    EXPECT_FALSE(Took(seen, 3));
}

TEST(Watcher, CancelsABoxNoStepFitsWhenNoneMustCome) {
    ModalWatch w;
    StartWatch(w, Optional({{"Question", PressButton(IDYES)}, {"Later", PressButton(IDOK)}}));
    int asked = MessageBoxA(nullptr, "Go on?", "Question", MB_YESNO);
    // Fits only a step already passed: nothing waits for it.
    int again = MessageBoxA(nullptr, "Again?", "Question", MB_YESNO);
    auto seen = EndWatch(w);
    EXPECT_EQ(asked, IDYES);
    EXPECT_NE(again, IDYES);
    // The box no step fits is recorded too, and its record alone makes AllAnswered false.
    ASSERT_EQ(seen.size(), 2u) << Describe(seen);
    EXPECT_FALSE(seen[1].expected);
    EXPECT_TRUE(seen[1].closed);
    EXPECT_EQ(seen[1].text, "Again?");
    EXPECT_FALSE(AllAnswered(seen));
}

TEST(Watcher, TakesTheBoxOfAStepThatMustComeAfterOptionalOnes) {
    ModalWatch w;
    std::vector<ModalStep> steps = Optional({{"Maybe", PressButton(IDOK)}});
    steps.push_back({"Surely", PressButton(IDNO)});
    StartWatch(w, steps);
    int got = MessageBoxA(nullptr, "!", "Surely", MB_YESNO);
    auto seen = EndWatch(w);
    EXPECT_EQ(got, IDNO);
    // The optional step passed over leaves no record, so an index into seen is not a step number:
    // seen[0] belongs to step 1.
    ASSERT_EQ(seen.size(), 1u) << Describe(seen);
    EXPECT_EQ(seen[0].step, 1);
    EXPECT_TRUE(AllAnswered(seen));
}

// A path from the root gains the Z: drive and backslashes and keeps its space; a path that already
// has a drive comes back unchanged.
TEST(Watcher, DosPathOfAUnixPath) {
    EXPECT_EQ(DosPath("/tmp/a b/x.bin"), "Z:\\tmp\\a b\\x.bin");
    EXPECT_EQ(DosPath("C:\\x.bin"), "C:\\x.bin");
}

}  // namespace

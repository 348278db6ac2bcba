// Win32 tests of the input box and the file boxes.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "support/files.h"
#include "ui/dlg_files.h"
#include "ui/dlg_input.h"
#include "win32/main/main_fixture.h"

namespace {

// The box is modal, so the watch that answers it must be started before InputBox blocks. The
// prompt is copied before the answer runs, while the box's control still exists.
int32_t Ask(ModalAction answer, std::string* prompt = nullptr) {
    ModalWatch watch;
    std::string shown;
    StartWatch(
        watch,
        {{"Quillox Art Editor",
          Then({[&shown](HWND box) { shown = WindowText(GetDlgItem(box, IDC_INPUT_PROMPT)); },
                answer})}});
    const int32_t value = InputBox(nullptr, "Enter a number");
    EXPECT_TRUE(AllAnswered(EndWatch(watch)));
    if (prompt) *prompt = shown;
    return value;
}

TEST(InputBox, ReadsTheEntryAsHexadecimal) {
    struct Case {
        const char* entry;
        int32_t value;
    };
    // Reading stops at the first character that is no hex digit, so "12zz" gives 0x12 = 18. Zero
    // comes back as -1, just like an entry with no digits, and values too large for int32_t stop
    // at INT32_MAX.
    const Case cases[] = {
        {"1a2b", 6699},
        {"0x1A2B", 6699},
        {" 1A2B", 6699},
        {"12zz", 18},
        {"0", -1},
        {"", -1},
        {"zz", -1},
        {"-1", -1},
        {"-10", -16},
        {"123456789A", INT32_MAX},
        {"7FFFFFFF", INT32_MAX},
        {"80000000", INT32_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(Ask(AnswerInput(c.entry)), c.value) << c.entry;
}

// Closing the box still takes the entry, 0xff = 255, where Cancel discards the same text.
TEST(InputBox, ShowsThePromptAndReadsTheEntryOnCloseToo) {
    std::string prompt;
    EXPECT_EQ(Ask(Then({SetItemText(IDC_INPUT_EDIT, "ff"),
                        [](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); }}),
                  &prompt),
              255);
    EXPECT_EQ(prompt, "Enter a number");
}

TEST(InputBox, CancelAnswersMinusOne) {
    EXPECT_EQ(Ask(Then({SetItemText(IDC_INPUT_EDIT, "ff"), PressButton(IDCANCEL)})), -1);
}

// Each description is followed by its pattern; the literal's implicit null after the written one
// forms the double null that ends the list.
constexpr char kBitmaps[] = "Bitmap Files\0*.bmp\0All Files\0*.*\0";

TEST(FileBoxes, SaveAppendsTheDefaultExtensionAndCancelGivesNothing) {
    const std::string dir = MakeTempDir("filebox");
    ModalWatch watch;
    StartWatch(watch, {{"Export a Bitmap File", TypeFileName(dir + "\\picture")}});
    EXPECT_EQ(SaveFileBox(nullptr, "Export a Bitmap File", kBitmaps, "bmp"), dir + "\\picture.bmp");
    EXPECT_TRUE(AllAnswered(EndWatch(watch)));

    StartWatch(watch, {{"Import a Bitmap File", CloseBox()}});
    EXPECT_EQ(OpenFileBox(nullptr, "Import a Bitmap File", kBitmaps), "");
    EXPECT_TRUE(AllAnswered(EndWatch(watch)));
    // RemoveDirectoryA deletes only an empty directory; the test itself writes no picture.bmp
    // there.
    RemoveDirectoryA(dir.c_str());
}

}  // namespace

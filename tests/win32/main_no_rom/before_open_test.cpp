// Win32 tests of the main window before a ROM is opened.
// A program of its own: nothing here ever opens a ROM.
#include <gtest/gtest.h>

#include "app/main.h"
#include "res/resource.h"
#include "ui/dlg_main.h"
#include "ui/main_state.h"
#include "win32/support/modal_watch.h"

namespace {

// The test drives one window through its whole life: it checks the state right after creation,
// sends it commands one by one, checks that only the grid has changed, then exits. SendMessageA
// returns after the handler has run, so the globals can be read straight away.
TEST(BeforeOpen, OnlyOpenExitGridAndAboutAct) {
    ASSERT_FALSE(rom_open) << "this test must run before any ROM is opened";
    HWND hMain = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                    MAIN_DLG_Func, 0);
    ASSERT_NE(hMain, nullptr);
    ShowWindow(hMain, SW_SHOW);
    EXPECT_STREQ(status, "Ready");
    EXPECT_STREQ(status2, "0,0");

    ModalWatch watch;
    // The watch must be running before IDM_ABOUT is sent, because that send does not return until
    // the box is closed.
    StartWatch(watch, {{"About Quillox Art Editor", PressButton(IDOK)}});
    for (int id : {IDC_SAVE_ART, IDC_ZOOM_IN, IDC_ZOOM_OUT, IDC_GROUP_HELP, IDC_FRAME_HELP,
                   IDM_SHIFT_RIGHT, IDC_DRAW_TRANS, IDC_IMPORT_BITMAP, IDC_EXPORT_PIXELS}) {
        // A bare id leaves the high word 0, which is BN_CLICKED for a button; the list and colour
        // box messages below need MAKEWPARAM to carry their own codes.
        SendMessageA(hMain, WM_COMMAND, id, 0);
    }
    SendMessageA(hMain, WM_COMMAND, MAKEWPARAM(IDC_COLOR_BOX0 + 3, STN_CLICKED), 0);
    SendMessageA(hMain, WM_COMMAND, MAKEWPARAM(IDC_COLOR_BOX0 + 3, STN_DBLCLK), 0);
    SendMessageA(hMain, WM_COMMAND, MAKEWPARAM(IDC_FRAME_LIST, LBN_DBLCLK), 0);
    SendMessageA(hMain, WM_COMMAND, IDM_GRID, 0);
    SendMessageA(hMain, WM_COMMAND, IDM_ABOUT, 0);
    SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(hMain, WM_LBUTTONUP, 0, 0);
    const std::vector<ModalSeen> seen = EndWatch(watch);
    EXPECT_TRUE(AllAnswered(seen)) << seen.size() << " boxes";
    EXPECT_EQ(artMag, 3);
    EXPECT_EQ(curCol, 0);
    EXPECT_FALSE(transActive);
    // IDM_GRID toggles: the grid starts on, the first command turned it off, and the one below
    // turns it on again.
    EXPECT_FALSE(grid);
    EXPECT_STREQ(status2, "0,0");
    EXPECT_EQ(SendDlgItemMessageA(hMain, IDC_GROUP_LIST, LB_GETCOUNT, 0, 0), 0);
    // The mouse press painted nothing at the corner, which still holds pcolor.
    EXPECT_EQ(uint32_t(fbuf.GetPixel(0, 0)), pcolor);
    SendMessageA(hMain, WM_COMMAND, IDM_GRID, 0);
    EXPECT_TRUE(grid);

    // Exit with no ROM open ends the window without the exit check.
    StartWatch(watch, {});
    SendMessageA(hMain, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_TRUE(EndWatch(watch).empty());
    // The window is already gone when the send returns, before any queued message is pumped.
    EXPECT_FALSE(IsWindow(hMain));
    PumpMessages();
}

}  // namespace

// Win32 tests of the import and export commands before a ROM or a picture is chosen.
#include <gtest/gtest.h>

#include <cstring>

#include "app/main.h"
#include "res/resource.h"
#include "ui/bitmap_import.h"
#include "win32/io/io_fixture.h"

namespace {

TEST(WithoutRom, ImportAndExportCommandsDoNothing) {
    HWND hMain = MainWindow();
    // Other tests of this program may have opened a ROM already.
    bool wasOpen = rom_open;
    // Only the flag is lowered; the ROM itself stays as it is. The checks in the loop are
    // non-fatal EXPECTs, so the flag is put back even when one of them fails.
    rom_open = false;
    for (int id : {IDC_IMPORT_BITMAP, IDC_EXPORT_BITMAP, IDC_IMPORT_PIXELS, IDC_EXPORT_PIXELS,
                   IDC_IMPORT_SC, IDM_IMPORT_SC}) {
        // With an empty step list, RunCommand succeeds only if no box appears at all.
        std::vector<ModalSeen> seen;
        EXPECT_TRUE(RunCommand(hMain, id, {}, &seen)) << "command " << id;
        EXPECT_TRUE(seen.empty()) << "command " << id << " opened " << Describe(seen);
    }
    rom_open = wasOpen;
}

TEST(BitmapImportDialog, OkBeforeAnyFileIsChosenSaysSoAndKeepsTheFrame) {
    MainWindow();
    // bi_filename is shared by the whole program, so its full array is saved here and copied back
    // at the end.
    char chosen[sizeof bi_filename];
    memcpy(chosen, bi_filename, sizeof chosen);
    bi_filename[0] = '\0';
    // A marker pixel: if OK went on to import something over it, the value would change.
    fbuf.SetPixel(0, 0, 0x123456);
    // Created modeless, so the test keeps control and can send IDOK through RunCommand. The dialog
    // still being visible afterwards shows that OK did not close it.
    HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_BITMAP_IMPORT),
                                  MainWindow(), BI_DLG_Func, 0);
    ASSERT_NE(dlg, nullptr);
    ShowWindow(dlg, SW_SHOW);
    std::vector<ModalSeen> seen;
    EXPECT_TRUE(RunCommand(dlg, IDOK, {{"Quillox Art Editor", PressButton(IDOK)}}, &seen));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find("no file chosen"), std::string::npos) << seen[0].text;
    EXPECT_EQ(fbuf.GetPixel(0, 0), 0x123456);
    EXPECT_TRUE(IsWindowVisible(dlg));
    DestroyWindow(dlg);
    PumpMessages();
    memcpy(bi_filename, chosen, sizeof chosen);
}

}  // namespace

// Win32 tests of the exit check's question when the window closes.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "ui/dlg_main.h"
#include "win32/main/main_fixture.h"

namespace {

// The fixture ROM with a stale end address; the window's end runs the check.
class ExitCheck : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        WriteRomImage(FixtureRom(true), stale);
        Open(stale);
    }
    std::vector<ModalSeen> Close(UINT msg, WPARAM wParam, int answer) {
        std::vector<ModalSeen> seen;
        EXPECT_TRUE(
            Answered(hMain, msg, wParam, 0, {{"Quillox art Editor", PressButton(answer)}}, &seen));
        EXPECT_FALSE(IsWindow(hMain));
        // TearDown returns early on null, so it does not destroy the window a second time.
        hMain = nullptr;
        PumpMessages();
        return seen;
    }
    TempFile stale;
};

TEST_F(ExitCheck, YesRepairsTheEndAddressAndTheChecksum) {
    const std::vector<ModalSeen> seen = Close(WM_COMMAND, IDM_EXIT, IDYES);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find("Would you like to fix this ROM's checksum?"), std::string::npos);
    const std::vector<uint8_t> bytes = ReadBytes(stale.path);
    // The fixture left 0x23F000 here; the repaired value is 0x23FFFF, the offset of the last byte.
    EXPECT_EQ(BE32(bytes, 0x1A4), kRomSize - 1);
    EXPECT_EQ(BE16(bytes, 0x18E), WordSum(bytes));
}

TEST_F(ExitCheck, NoLeavesTheHeaderAsItWas) {
    // The whole file is compared, so a write anywhere in it would show.
    const std::vector<uint8_t> before = ReadBytes(stale.path);
    Close(WM_CLOSE, 0, IDNO);
    EXPECT_EQ(ReadBytes(stale.path), before);
}

}  // namespace

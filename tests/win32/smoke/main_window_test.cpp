// Win32 smoke tests of the main window and the program starting and exiting.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "res/resource.h"
#include "ui/dlg_main.h"
#include "win32/support/modal_watch.h"

namespace {

// Checks the main window at two levels: created inside the test process from its dialog template,
// and shown by the real program in a process of its own. The first test looks at the window before
// anything is opened. The second finds the window from outside, asks it to close and waits for the
// exit code. ClassOf tells the kind of a window or control by its class name.
std::string ClassOf(HWND hwnd) {
    char cls[64] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    return cls;
}

TEST(MainWindow, CreatedFromItsTemplateHiddenAndTitled) {
    HWND hMain = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                    MAIN_DLG_Func, 0);
    ASSERT_NE(hMain, nullptr) << "error " << GetLastError();
    EXPECT_EQ(WindowText(hMain), "Quillox Art Editor");
    // "#32770" is the class Windows gives to dialogs that name none.
    EXPECT_EQ(ClassOf(hMain), "#32770");
    EXPECT_FALSE(IsWindowVisible(hMain));
    EXPECT_NE(GetMenu(hMain), nullptr);
    EXPECT_EQ(ClassOf(GetDlgItem(hMain, IDC_GROUP_LIST)), "ListBox");
    EXPECT_EQ(ClassOf(GetDlgItem(hMain, IDC_CANVAS)), "Static");
    DestroyWindow(hMain);
    PumpMessages();
}

// The built program, started as a user starts it, shows its window and ends
// with exit code 0 when the window is closed.
TEST(Program, StartsShowsItsWindowAndExitsCleanly) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string exe = self;
    // The program is expected beside the test executable: everything up to the last backslash is
    // kept.
    exe = exe.substr(0, exe.find_last_of('\\') + 1) + "quillox-art-editor.exe";

    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // The quotes keep a path with spaces together as one argument.
    std::string cmd = "\"" + exe + "\"";
    ASSERT_TRUE(CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &si, &pi))
        << exe << ": error " << GetLastError();

    HWND found = nullptr;
    // At most 1000 rounds of 10 ms, so about ten seconds. The wait doubles as the pause between
    // looks and ends the loop early if the program exits.
    for (int i = 0; i < 1000 && !found; ++i) {
        HWND hwnd = FindWindowA("#32770", "Quillox Art Editor");
        DWORD pid = 0;
        if (hwnd) GetWindowThreadProcessId(hwnd, &pid);
        // The title alone could match another running copy, so the window must belong to the
        // process started here.
        if (hwnd && pid == pi.dwProcessId && IsWindowVisible(hwnd)) found = hwnd;
        if (!found && WaitForSingleObject(pi.hProcess, 10) == WAIT_OBJECT_0) break;
    }
    EXPECT_NE(found, nullptr) << "no visible main window";
    if (found) PostMessageA(found, WM_CLOSE, 0, 0);

    bool ended = WaitForSingleObject(pi.hProcess, 10000) == WAIT_OBJECT_0;
    // A program that hangs is ended so that it doesn't outlive the test; 99 can't be mistaken for
    // a clean exit.
    if (!ended) TerminateProcess(pi.hProcess, 99);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_TRUE(ended);
    EXPECT_EQ(code, 0u);
}

}  // namespace

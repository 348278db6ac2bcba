// The program's entry: the main window and its message loop.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "res/resource.h"
#include "ui/canvas_view.h"
#include "ui/dlg_main.h"
#include "ui/frame_player.h"
#include "ui/main_drop.h"
#include "ui/main_tools.h"

// The main window is a modeless dialog; it has no dialog keyboard interface
// (no IsDialogMessage), so Tab and Enter reach the focused control; Esc is
// an accelerator that drops a line or box being dragged.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int nCmdShow) {
    HINSTANCE inst = GetModuleHandleA(nullptr);
    HWND hMain = CreateDialogParamA(inst, MAKEINTRESOURCEA(IDD_MAIN), nullptr, MAIN_DLG_Func, 0);
    HACCEL accel = LoadAcceleratorsA(inst, MAKEINTRESOURCEA(IDR_ACCEL));
    if (!hMain) {
        MessageBoxA(nullptr, "MAIN_DLG Failed to Create", "OHNOES", MB_ICONERROR);
        return 0;
    }
    ShowWindow(hMain, nCmdShow);
    // A file dropped on the .exe or opened with it arrives as an argument.
    OpenNamedFiles(hMain, std::vector<std::string>(__argv + 1, __argv + __argc));

    MSG msg = {};
    BOOL got;
    // GetMessageA answers -1 on failure; stop then instead of spinning.
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        if (KeyForMainWindow(hMain, msg) && TranslateAcceleratorA(hMain, accel, &msg)) continue;
        // The frame player has the keyboard interface of a dialog: Tab
        // between its buttons, Esc to close it.
        HWND player = FramePlayerWindow();
        if (player && IsDialogMessageA(player, &msg)) continue;
        RouteWheelToCanvas(hMain, msg);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : 0;
}

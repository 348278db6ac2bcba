// Finding the editor's windows and boxes from outside and printing where their controls are.
#include "e2e/e2e_windows.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "e2e/e2e_fixture.h"
#include "res/resource.h"

namespace {

void PrintCentre(const char* name, HWND hwnd) {
    RECT r = ScreenRect(hwnd);
    std::printf("%s %ld %ld\n", name, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// A visible dialog whose caption is exactly `caption` (FindWindow ignores
// case, and the main window and the exit question differ only in case).
struct BoxSearch {
    const char* caption;
    HWND found;
};

BOOL CALLBACK MatchBox(HWND hwnd, LPARAM lp) {
    auto* search = reinterpret_cast<BoxSearch*>(lp);
    char text[256] = "", cls[32] = "";
    GetClassNameA(hwnd, cls, sizeof cls);
    GetWindowTextA(hwnd, text, sizeof text);
    if (IsWindowVisible(hwnd) && strcmp(cls, "#32770") == 0 && strcmp(text, search->caption) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Keys go to the window that has the focus when they arrive: a box that is
// visible may not have it yet.
bool HasKeyboard(HWND box) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (GetForegroundWindow() != box) return false;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info)) return false;
    return info.hwndActive == box && info.hwndFocus &&
           (info.hwndFocus == box || IsChild(box, info.hwndFocus));
}

// The box, or null after saying that there is none.
HWND ShownBox(const char* caption) {
    HWND box = FindBox(caption);
    if (!box) std::fprintf(stderr, "no box '%s'\n", caption);
    return box;
}

}  // namespace

HWND MainWindow() {
    return FindWindowA("#32770", "Quillox Art Editor");
}

RECT ScreenRect(HWND hwnd) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    return r;
}

HWND FindBox(const char* caption) {
    BoxSearch search = {caption, nullptr};
    EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int Locate(int group) {
    HWND hMain = MainWindow();
    if (!hMain) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    HWND list = GetDlgItem(hMain, IDC_GROUP_LIST);
    POINT row = {4, 0};
    ClientToScreen(list, &row);
    int itemHeight = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    int topIndex = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    std::printf("group %ld %ld\n", row.x + 10,
                row.y + (group - topIndex) * itemHeight + itemHeight / 2);
    PrintCentre("colour", GetDlgItem(hMain, IDC_COLOR_BOX0 + kPaintSlot));
    // The image sits 2 pixels inside the canvas, and the cursor paints the
    // art pixel it is over: one pixel into a block is clear of the grid.
    RECT canvas = ScreenRect(GetDlgItem(hMain, IDC_CANVAS));
    for (int x = kStrokeFrom; x <= kStrokeTo; ++x) {
        std::printf("stroke%d %ld %ld\n", x - kStrokeFrom, canvas.left + 2 + x * kMag + 1,
                    canvas.top + 2 + kStrokeRow * kMag + 1);
        std::printf("block%d %ld %ld\n", x - kStrokeFrom, canvas.left + 2 + x * kMag + 1,
                    canvas.top + 2 + kStrokeRow * kMag + 1);
    }
    std::printf("ink %06X\n", Rgb(SlotColor(kGroup, kPaintSlot)));
    // A slip of the hand off the stroke's row, which Ctrl+Z takes back.
    std::printf("slip %ld %ld\n", canvas.left + 2 + kSlipX * kMag + 1,
                canvas.top + 2 + kSlipY * kMag + 1);
    std::printf("slipblock %ld %ld\n", canvas.left + 2 + kSlipX * kMag + 1,
                canvas.top + 2 + kSlipY * kMag + 1);
    std::printf("slipwas %06X\n", Rgb(SlotColor(kGroup, FixtureIndex(kSlipX, kSlipY))));
    RECT client = {};
    GetClientRect(hMain, &client);
    POINT status = {client.right / 2, client.bottom - 10};
    ClientToScreen(hMain, &status);
    std::printf("status %ld %ld\n", status.x, status.y);
    return 0;
}

int Active(const char* caption) {
    for (int i = 0; i < 400; ++i) {
        HWND box = FindBox(caption);
        if (box && HasKeyboard(box)) return 0;
        Sleep(25);
    }
    std::fprintf(stderr, "'%s' does not take the keyboard\n", caption);
    return 1;
}

int LocateImport() {
    HWND box = ShownBox("Bitmap Importing Options");
    if (!box) return 1;
    PrintCentre("palette", GetDlgItem(box, IDC_BI_IMPORT_PALETTE));
    PrintCentre("browse", GetDlgItem(box, IDC_BI_BROWSE));
    PrintCentre("ok", GetDlgItem(box, IDOK));
    return 0;
}

int LocatePlayer() {
    HWND box = ShownBox("Play frames");
    if (!box) return 1;
    PrintCentre("pause", GetDlgItem(box, IDC_FP_PLAY));
    PrintCentre("next", GetDlgItem(box, IDC_FP_NEXT));
    return 0;
}

int LocateBox(const char* caption) {
    HWND box = ShownBox(caption);
    if (!box) return 1;
    const std::pair<int, const char*> buttons[] = {{IDYES, "yes"}, {IDNO, "no"}, {IDOK, "ok"}};
    for (auto& [id, name] : buttons) {
        if (HWND button = GetDlgItem(box, id)) PrintCentre(name, button);
    }
    return 0;
}

// A message sent to the main window is handled only between commands, so
// its answer means the command running before it has finished.
int Idle() {
    HWND hMain = MainWindow();
    DWORD_PTR result = 0;
    if (hMain && SendMessageTimeoutA(hMain, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result)) return 0;
    std::fprintf(stderr, "the editor does not answer\n");
    return 1;
}

int Rows() {
    HWND hMain = MainWindow();
    if (!hMain) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    std::printf("groups %ld frames %ld\n",
                static_cast<long>(SendDlgItemMessageA(hMain, IDC_GROUP_LIST, LB_GETCOUNT, 0, 0)),
                static_cast<long>(SendDlgItemMessageA(hMain, IDC_FRAME_LIST, LB_GETCOUNT, 0, 0)));
    return 0;
}

int Text(const char* caption) {
    HWND box = ShownBox(caption);
    if (!box) return 1;
    char text[512] = "";
    GetWindowTextA(GetDlgItem(box, 0xFFFF), text, sizeof text);  // a message box's text
    std::printf("%s\n", text);
    return 0;
}

// Benchmarks of the main window's painting and of a stroke with its repaints.
// The main window's own costs under the real dialog procedure: one whole
// WM_PAINT, and a stroke of mouse moves each followed by its repaint.
#include <windows.h>

#include <vector>

#include "app/main.h"
#include "bench/bench_support.h"
#include "res/resource.h"
#include "ui/dlg_main.h"
#include "ui/frame_player.h"
#include "ui/main_rom.h"

namespace {

constexpr int kStrokeMoves = 100;

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void Select(HWND hMain, int list, int row) {
    SendDlgItemMessageA(hMain, list, LB_SETCURSEL, row, 0);
    SendMessageA(hMain, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(hMain, list)));
}

// The main window, shown, with the benchmark frame selected through its lists.
HWND MainWindow() {
    static HWND hMain = nullptr;
    if (hMain != nullptr) return hMain;
    hMain = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                               MAIN_DLG_Func, 0);
    if (hMain == nullptr) return nullptr;
    ShowWindow(hMain, SW_SHOW);
    const BenchFrame& f = TheFrame();
    UseRom(ReadCopy());
    UpdatePointers(pointers, hMain);
    Select(hMain, IDC_GROUP_LIST, f.group);
    Select(hMain, IDC_FRAME_LIST, f.frame);
    PumpMessages();
    return hMain;
}

// The main window for a case, or null with the case marked as skipped.
HWND MainWindowFor(benchmark::State& state) {
    HWND hMain = MainWindow();
    if (hMain == nullptr) state.SkipWithError("the main window could not be created");
    return hMain;
}

// What the paint pipeline writes: showbuf and prevbuf.
size_t PaintedBytes() {
    return static_cast<size_t>(showbuf.width) * showbuf.height * 4 +
           static_cast<size_t>(prevbuf.width) * prevbuf.height * 4;
}

double Repaint(HWND hMain) {
    return SecondsOf([&] { UpdateWindow(hMain); });
}

// The main window's own WM_PAINT over its whole client area; its controls
// are separate windows with paints of their own, left out here.
void BM_WmPaint(benchmark::State& state) {
    HWND hMain = MainWindowFor(state);
    if (hMain == nullptr) return;
    double base = MemcpyBaseline(PaintedBytes());
    CaseTime t;
    for (auto _ : state) {
        RedrawWindow(hMain, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        EndIteration(state, t, SecondsOf([&] {
                         RedrawWindow(hMain, nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN);
                     }));
    }
    ReportRatio(state, t, base, "memcpy of showbuf and prevbuf");
}
BENCHMARK(BM_WmPaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// For comparison: the whole window with all its controls repainted.
void BM_WmPaintWithControls(benchmark::State& state) {
    HWND hMain = MainWindowFor(state);
    if (hMain == nullptr) return;
    double base = MemcpyBaseline(PaintedBytes());
    CaseTime t;
    for (auto _ : state) {
        InvalidateRect(hMain, nullptr, FALSE);
        EndIteration(state, t, Repaint(hMain));
    }
    ReportRatio(state, t, base, "memcpy of showbuf and prevbuf");
}
BENCHMARK(BM_WmPaintWithControls)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A diagonal stroke across the canvas; the cursor is placed before each
// move (untimed), the move and its repaint are timed.
void BM_Stroke100(benchmark::State& state) {
    HWND hMain = MainWindowFor(state);
    if (hMain == nullptr) return;
    RECT canvas;
    GetWindowRect(GetDlgItem(hMain, IDC_CANVAS), &canvas);
    double base = MemcpyBaseline(PaintedBytes()) * kStrokeMoves;
    CaseTime t;
    for (auto _ : state) {
        SetCursorPos(canvas.left + 10, canvas.top + 10);
        double s = SecondsOf([&] { SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0); });
        s += Repaint(hMain);
        for (int i = 0; i < kStrokeMoves; i++) {
            SetCursorPos(canvas.left + 10 + i * 2, canvas.top + 10 + i);
            s += SecondsOf([&] { SendMessageA(hMain, WM_MOUSEMOVE, MK_LBUTTON, 0); });
            s += Repaint(hMain);
        }
        s += SecondsOf([&] { SendMessageA(hMain, WM_LBUTTONUP, 0, 0); });
        EndIteration(state, t, s);
        PumpMessages();
        ShowTheFrame(3);
    }
    ReportRatio(state, t, base, "memcpy of showbuf and prevbuf, 100 times");
}
BENCHMARK(BM_Stroke100)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same drag with the Line or the Rectangle tool: each move redraws the
// shape shown over the view; the release draws it into fbuf.
void Drag100(benchmark::State& state, int tool) {
    HWND hMain = MainWindowFor(state);
    if (hMain == nullptr) return;
    RECT canvas;
    GetWindowRect(GetDlgItem(hMain, IDC_CANVAS), &canvas);
    SendMessageA(hMain, WM_COMMAND, tool, 0);
    double base = MemcpyBaseline(PaintedBytes()) * kStrokeMoves;
    CaseTime t;
    for (auto _ : state) {
        SetCursorPos(canvas.left + 10, canvas.top + 10);
        double s = SecondsOf([&] { SendMessageA(hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0); });
        s += Repaint(hMain);
        for (int i = 0; i < kStrokeMoves; i++) {
            SetCursorPos(canvas.left + 10 + i * 2, canvas.top + 10 + i);
            s += SecondsOf([&] { SendMessageA(hMain, WM_MOUSEMOVE, MK_LBUTTON, 0); });
            s += Repaint(hMain);
        }
        s += SecondsOf([&] { SendMessageA(hMain, WM_LBUTTONUP, 0, 0); });
        s += Repaint(hMain);
        EndIteration(state, t, s);
        PumpMessages();
        ShowTheFrame(3);
    }
    SendMessageA(hMain, WM_COMMAND, IDM_TOOL_PENCIL, 0);
    ReportRatio(state, t, base, "memcpy of showbuf and prevbuf, 100 times");
}

void BM_LineDrag100(benchmark::State& state) {
    Drag100(state, IDM_TOOL_LINE);
}
void BM_BoxDrag100(benchmark::State& state) {
    Drag100(state, IDM_TOOL_RECT);
}
BENCHMARK(BM_LineDrag100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxDrag100)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One tick of the frame player beside the main window: the next frame
// read, drawn at 2x and shown.
void BM_PlayerTick(benchmark::State& state) {
    HWND hMain = MainWindowFor(state);
    if (hMain == nullptr) return;
    SendMessageA(hMain, WM_COMMAND, IDM_PLAY_FRAMES, 0);
    HWND player = FramePlayerWindow();
    if (player == nullptr) {
        state.SkipWithError("the frame player could not be opened");
        return;
    }
    double base = MemcpyBaseline(size_t{183} * 255 * 4);
    CaseTime t;
    for (auto _ : state) {
        EndIteration(state, t, SecondsOf([&] {
                         SendMessageA(player, WM_TIMER, 1, 0);
                         UpdateWindow(player);
                     }));
    }
    DestroyWindow(player);
    ReportRatio(state, t, base, "memcpy of the player's picture");
}
BENCHMARK(BM_PlayerTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Where the whole window's repaint goes: the controls of one kind, each
// repainted by itself as a repaint of the whole window repaints it (its
// client area, not its frame), one after the other.
enum class ControlKind { Lists, Buttons, GroupBoxes, ColorBoxes, ImageFrames };

ControlKind KindOf(HWND control) {
    char name[32] = {};
    GetClassNameA(control, name, sizeof name);
    const int id = GetDlgCtrlID(control);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    if (lstrcmpiA(name, "ListBox") == 0) return ControlKind::Lists;
    if (lstrcmpiA(name, "Button") == 0) {
        return (style & BS_TYPEMASK) == BS_GROUPBOX ? ControlKind::GroupBoxes
                                                    : ControlKind::Buttons;
    }
    if (id >= IDC_COLOR_BOX0 && id <= IDC_CUR_COLOR) return ControlKind::ColorBoxes;
    return ControlKind::ImageFrames;
}

void RepaintControls(benchmark::State& state, ControlKind kind) {
    HWND hMain = MainWindowFor(state);
    if (hMain == nullptr) return;
    std::vector<HWND> controls;
    for (HWND c = GetWindow(hMain, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        if (KindOf(c) == kind) controls.push_back(c);
    }
    double base = MemcpyBaseline(PaintedBytes());
    CaseTime t;
    for (auto _ : state) {
        double s = 0;
        for (HWND c : controls) {
            s += SecondsOf(
                [&] { RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); });
        }
        EndIteration(state, t, s);
    }
    ReportRatio(state, t, base, "memcpy of showbuf and prevbuf");
}

void BM_RepaintLists(benchmark::State& state) {
    RepaintControls(state, ControlKind::Lists);
}
void BM_RepaintButtons(benchmark::State& state) {
    RepaintControls(state, ControlKind::Buttons);
}
void BM_RepaintGroupBoxes(benchmark::State& state) {
    RepaintControls(state, ControlKind::GroupBoxes);
}
void BM_RepaintColorBoxes(benchmark::State& state) {
    RepaintControls(state, ControlKind::ColorBoxes);
}
void BM_RepaintImageFrames(benchmark::State& state) {
    RepaintControls(state, ControlKind::ImageFrames);
}
BENCHMARK(BM_RepaintLists)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintButtons)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintGroupBoxes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintColorBoxes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintImageFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

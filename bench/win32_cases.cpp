// The main window's own costs under the real dialog procedure: one whole
// WM_PAINT, a stroke of mouse moves each followed by its repaint, the
// repaints of the commands. Each is set against its floor: the same
// invalidation and paint flow on a dialog of the same template whose
// procedure does none of the editor's work, so what is left over is the
// editor's and not Wine's.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "app/main.h"
#include "bench/bench_support.h"
#include "res/resource.h"
#include "ui/canvas_view.h"
#include "ui/dlg_common.h"
#include "ui/dlg_main.h"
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
HWND FloorWindow();
HWND MainWindowFor(benchmark::State& state) {
    HWND hMain = MainWindow();
    if (hMain == nullptr) state.SkipWithError("the main window could not be created");
    // Both windows in their places before any case is timed.
    if (hMain != nullptr) FloorWindow();
    return hMain;
}

// Where the status bar's field right of its separator lies, as the main
// window draws it.
RECT StatusField(HWND hDlg) {
    RECT client;
    GetClientRect(hDlg, &client);
    return {client.right - 105, client.bottom - 21, client.right, client.bottom};
}

RECT ItemRect(HWND hDlg, int id) {
    RECT rect = {};
    GetDlgItemRect(hDlg, id, &rect);
    return rect;
}

// A stroke move's invalidation without the editor's work: the block of
// the last two cursor positions at magnification 3, the preview pixel and
// the status field, asked for in one request.
struct FloorStroke {
    POINT last = {0, 0};
};
FloorStroke floorStroke;

void FloorMouseMove(HWND hDlg) {
    POINT cursor;
    RECT canvas;
    if (!GetCursorPos(&cursor) || !GetWindowRect(DlgItem(hDlg, IDC_CANVAS), &canvas)) return;
    const int x = (cursor.x - canvas.left) / 3 * 3, y = (cursor.y - canvas.top) / 3 * 3;
    const POINT& last = floorStroke.last;
    const RECT origin = ItemRect(hDlg, IDC_CANVAS);
    const RECT preview = ItemRect(hDlg, IDC_PREVIEW);
    const RECT block = {origin.left + 2 + std::min<LONG>(x, last.x),
                        origin.top + 2 + std::min<LONG>(y, last.y),
                        origin.left + 2 + std::max<LONG>(x, last.x) + 3,
                        origin.top + 2 + std::max<LONG>(y, last.y) + 3};
    const RECT pixel = {preview.left + 2 + x / 3, preview.top + 2 + y / 3, preview.left + 3 + x / 3,
                        preview.top + 3 + y / 3};
    const RECT status = StatusField(hDlg);
    HRGN changed = CreateRectRgnIndirect(&block);
    for (const RECT& r : {pixel, status}) {
        HRGN one = CreateRectRgnIndirect(&r);
        CombineRgn(changed, changed, one, RGN_OR);
        DeleteObject(one);
    }
    RedrawWindow(hDlg, nullptr, changed, RDW_INVALIDATE | RDW_NOCHILDREN);
    DeleteObject(changed);
    floorStroke.last = {x, y};
}

// WM_PAINT answers zero as the main window's does; the default handling
// then has nothing left to paint.
INT_PTR CALLBACK FloorDlgProc(HWND hDlg, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_MOUSEMOVE:
            FloorMouseMove(hDlg);
            return TRUE;
        default:
            return FALSE;
    }
}

// The floor dialog, shown below the main window so that neither covers
// any of the other.
HWND FloorWindow() {
    static HWND hFloor = nullptr;
    if (hFloor != nullptr) return hFloor;
    HWND hMain = MainWindow();
    if (hMain == nullptr) return nullptr;
    hFloor = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                FloorDlgProc, 0);
    if (hFloor == nullptr) return nullptr;
    RECT main;
    GetWindowRect(hMain, &main);
    SetWindowPos(hMain, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(hFloor, nullptr, 0, main.bottom - main.top + 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(hFloor, SW_SHOW);
    PumpMessages();
    return hFloor;
}

HWND FloorWindowFor(benchmark::State& state) {
    HWND hFloor = FloorWindow();
    if (hFloor == nullptr) state.SkipWithError("the floor dialog could not be created");
    return hFloor;
}

double Repaint(HWND hWnd) {
    return SecondsOf([&] { UpdateWindow(hWnd); });
}

// A window case is set against its floor, BM_Floor<Case>, by the table.
void NameFloor(benchmark::State& state, const char* floor) {
    state.SetLabel(std::string("its floor: ") + floor);
}

// The whole client area invalid, without the controls.
double OwnPaint(HWND hWnd) {
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    return SecondsOf([&] { RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN); });
}

// The main window's own WM_PAINT over its whole client area; its controls
// are separate windows with paints of their own, left out here.
void BM_WmPaint(benchmark::State& state) {
    HWND hMain = MainWindowFor(state);
    if (hMain == nullptr) return;
    CaseTime t;
    for (auto _ : state) EndIteration(state, t, OwnPaint(hMain));
    NameFloor(state, "BM_FloorWmPaint");
}
void BM_FloorWmPaint(benchmark::State& state) {
    HWND hFloor = FloorWindowFor(state);
    if (hFloor == nullptr) return;
    CaseTime t;
    for (auto _ : state) EndIteration(state, t, OwnPaint(hFloor));
}
BENCHMARK(BM_FloorWmPaint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WmPaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole window with all its controls repainted.
double WholePaint(HWND hWnd) {
    InvalidateRect(hWnd, nullptr, FALSE);
    return Repaint(hWnd);
}

void BM_WmPaintWithControls(benchmark::State& state) {
    HWND hMain = MainWindowFor(state);
    if (hMain == nullptr) return;
    CaseTime t;
    for (auto _ : state) EndIteration(state, t, WholePaint(hMain));
    NameFloor(state, "BM_FloorWmPaintWithControls");
}
void BM_FloorWmPaintWithControls(benchmark::State& state) {
    HWND hFloor = FloorWindowFor(state);
    if (hFloor == nullptr) return;
    CaseTime t;
    for (auto _ : state) EndIteration(state, t, WholePaint(hFloor));
}
BENCHMARK(BM_FloorWmPaintWithControls)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WmPaintWithControls)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A diagonal stroke across the canvas; the cursor is placed before each
// move (untimed), the move and its repaint are timed.
double Stroke(HWND hWnd) {
    RECT canvas;
    GetWindowRect(GetDlgItem(hWnd, IDC_CANVAS), &canvas);
    SetCursorPos(canvas.left + 10, canvas.top + 10);
    double s = SecondsOf([&] { SendMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0); });
    s += Repaint(hWnd);
    for (int i = 0; i < kStrokeMoves; i++) {
        SetCursorPos(canvas.left + 10 + i * 2, canvas.top + 10 + i);
        s += SecondsOf([&] { SendMessageA(hWnd, WM_MOUSEMOVE, MK_LBUTTON, 0); });
        s += Repaint(hWnd);
    }
    s += SecondsOf([&] { SendMessageA(hWnd, WM_LBUTTONUP, 0, 0); });
    return s;
}

void BM_Stroke100(benchmark::State& state) {
    HWND hMain = MainWindowFor(state);
    if (hMain == nullptr) return;
    CaseTime t;
    for (auto _ : state) {
        EndIteration(state, t, Stroke(hMain));
        PumpMessages();
        ShowTheFrame(3);
    }
    NameFloor(state, "BM_FloorStroke100");
}
void BM_FloorStroke100(benchmark::State& state) {
    HWND hFloor = FloorWindowFor(state);
    if (hFloor == nullptr) return;
    CaseTime t;
    for (auto _ : state) {
        EndIteration(state, t, Stroke(hFloor));
        PumpMessages();
    }
}
BENCHMARK(BM_FloorStroke100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stroke100)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A command of the main window as its menu, button or colour box sends it.
void Command(HWND hMain, int id, int code) {
    SendMessageA(hMain, WM_COMMAND, MAKEWPARAM(id, code), 0);
}

// The cursor away from the window, so a command's repaint is its own.
void CursorAside() {
    SetCursorPos(1000, 740);
}

// Commands a and b in turn, each timed with the repaint it asks for.
void CommandRepaints(benchmark::State& state, int a, int b, int code, const char* floor) {
    HWND hMain = MainWindowFor(state);
    if (hMain == nullptr) return;
    CursorAside();
    UpdateWindow(hMain);
    CaseTime t;
    bool first = true;
    for (auto _ : state) {
        const int id = first ? a : b;
        first = !first;
        EndIteration(state, t, SecondsOf([&] {
                         Command(hMain, id, code);
                         UpdateWindow(hMain);
                     }));
    }
    NameFloor(state, floor);
}

// The floor of a command's repaint: the same controls' rectangles of the
// floor dialog invalidated as the editor invalidates them (and its menu bar
// redrawn where the command redraws it), then repainted.
void FloorRepaints(benchmark::State& state, std::initializer_list<int> ids, bool menuBar = false) {
    HWND hFloor = FloorWindowFor(state);
    if (hFloor == nullptr) return;
    std::vector<RECT> rects;
    for (int id : ids) rects.push_back(ItemRect(hFloor, id));
    UpdateWindow(hFloor);
    CaseTime t;
    for (auto _ : state) {
        EndIteration(state, t, SecondsOf([&] {
                         if (menuBar) DrawMenuBar(hFloor);
                         for (const RECT& r : rects) {
                             RedrawWindow(hFloor, &r, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
                         }
                         UpdateWindow(hFloor);
                     }));
    }
}

void BM_ZoomRepaint(benchmark::State& state) {
    CommandRepaints(state, IDC_ZOOM_IN, IDC_ZOOM_OUT, BN_CLICKED, "BM_FloorZoomRepaint");
    ShowTheFrame(3);
}
void BM_FloorZoomRepaint(benchmark::State& state) {
    FloorRepaints(state, {IDC_CANVAS}, true);
}
BENCHMARK(BM_FloorZoomRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoomRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ShiftRepaint(benchmark::State& state) {
    CommandRepaints(state, IDM_SHIFT_RIGHT, IDM_SHIFT_LEFT, 0, "BM_FloorShiftRepaint");
    ShowTheFrame(3);
}
void BM_FloorShiftRepaint(benchmark::State& state) {
    FloorRepaints(state, {IDC_CANVAS, IDC_PREVIEW});
}
BENCHMARK(BM_FloorShiftRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShiftRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A step over all of fbuf (a shift) taken back and forth.
void BM_UndoRepaint(benchmark::State& state) {
    HWND hMain = MainWindowFor(state);
    if (hMain == nullptr) return;
    Command(hMain, IDM_SHIFT_RIGHT, 0);
    CommandRepaints(state, IDM_UNDO, IDM_REDO, 0, "BM_FloorUndoRepaint");
    ShowTheFrame(3);
}
void BM_FloorUndoRepaint(benchmark::State& state) {
    FloorRepaints(state, {IDC_CANVAS, IDC_PREVIEW});
}
BENCHMARK(BM_FloorUndoRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A notch down and a notch up, at a magnification that leaves the view
// room to scroll.
void BM_WheelRepaint(benchmark::State& state) {
    HWND hMain = MainWindowFor(state);
    if (hMain == nullptr) return;
    CursorAside();
    ShowTheFrame(8);
    ResetView();
    UpdateWindow(hMain);
    CaseTime t;
    bool down = true;
    for (auto _ : state) {
        const WPARAM notch = MAKEWPARAM(0, WORD(short(down ? -WHEEL_DELTA : WHEEL_DELTA)));
        down = !down;
        EndIteration(state, t, SecondsOf([&] {
                         SendMessageA(hMain, WM_MOUSEWHEEL, notch, 0);
                         UpdateWindow(hMain);
                     }));
    }
    NameFloor(state, "BM_FloorWheelRepaint");
    ShowTheFrame(3);
    ResetView();
}
void BM_FloorWheelRepaint(benchmark::State& state) {
    FloorRepaints(state, {IDC_CANVAS});
}
BENCHMARK(BM_FloorWheelRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WheelRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Two colour boxes picked in turn: the current colour's box repaints.
void BM_ColorBoxRepaint(benchmark::State& state) {
    CommandRepaints(state, IDC_COLOR_BOX0 + 3, IDC_COLOR_BOX0 + 5, STN_CLICKED,
                    "BM_FloorColorBoxRepaint");
}
void BM_FloorColorBoxRepaint(benchmark::State& state) {
    FloorRepaints(state, {IDC_CUR_COLOR});
}
BENCHMARK(BM_FloorColorBoxRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColorBoxRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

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

void RepaintControls(benchmark::State& state, HWND hWnd, ControlKind kind) {
    if (hWnd == nullptr) return;
    std::vector<HWND> controls;
    for (HWND c = GetWindow(hWnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        if (KindOf(c) == kind) controls.push_back(c);
    }
    CaseTime t;
    for (auto _ : state) {
        double s = 0;
        for (HWND c : controls) {
            s += SecondsOf(
                [&] { RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); });
        }
        EndIteration(state, t, s);
    }
}

void BM_RepaintLists(benchmark::State& state) {
    RepaintControls(state, MainWindowFor(state), ControlKind::Lists);
    NameFloor(state, "BM_FloorRepaintLists");
}
void BM_FloorRepaintLists(benchmark::State& state) {
    RepaintControls(state, FloorWindowFor(state), ControlKind::Lists);
}
BENCHMARK(BM_FloorRepaintLists)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintLists)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RepaintButtons(benchmark::State& state) {
    RepaintControls(state, MainWindowFor(state), ControlKind::Buttons);
    NameFloor(state, "BM_FloorRepaintButtons");
}
void BM_FloorRepaintButtons(benchmark::State& state) {
    RepaintControls(state, FloorWindowFor(state), ControlKind::Buttons);
}
BENCHMARK(BM_FloorRepaintButtons)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintButtons)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RepaintGroupBoxes(benchmark::State& state) {
    RepaintControls(state, MainWindowFor(state), ControlKind::GroupBoxes);
    NameFloor(state, "BM_FloorRepaintGroupBoxes");
}
void BM_FloorRepaintGroupBoxes(benchmark::State& state) {
    RepaintControls(state, FloorWindowFor(state), ControlKind::GroupBoxes);
}
BENCHMARK(BM_FloorRepaintGroupBoxes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintGroupBoxes)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RepaintColorBoxes(benchmark::State& state) {
    RepaintControls(state, MainWindowFor(state), ControlKind::ColorBoxes);
    NameFloor(state, "BM_FloorRepaintColorBoxes");
}
void BM_FloorRepaintColorBoxes(benchmark::State& state) {
    RepaintControls(state, FloorWindowFor(state), ControlKind::ColorBoxes);
}
BENCHMARK(BM_FloorRepaintColorBoxes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintColorBoxes)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RepaintImageFrames(benchmark::State& state) {
    RepaintControls(state, MainWindowFor(state), ControlKind::ImageFrames);
    NameFloor(state, "BM_FloorRepaintImageFrames");
}
void BM_FloorRepaintImageFrames(benchmark::State& state) {
    RepaintControls(state, FloorWindowFor(state), ControlKind::ImageFrames);
}
BENCHMARK(BM_FloorRepaintImageFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintImageFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

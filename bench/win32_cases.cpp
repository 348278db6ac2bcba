// Benchmarks of the main window's painting and of a stroke with its repaints.
// The main window's own costs under the real dialog procedure: one whole
// WM_PAINT, a stroke of mouse moves each followed by its repaint, the
// repaints of the commands. Each is set against its floor: the same
// invalidation and paint flow on a dialog of the same template whose
// procedure does none of the editor's work, so what is left over is the
// editor's and not Wine's.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main.h"
#include "bench/bench_support.h"
#include "res/resource.h"
#include "ui/canvas_view.h"
#include "ui/dlg_common.h"
#include "ui/dlg_main.h"
#include "ui/frame_player.h"
#include "ui/main_edit.h"
#include "ui/main_rom.h"
#include "ui/main_state.h"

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

// WM_PAINT takes the paint as the main window's does, draws nothing and
// answers zero, so the default handling's paint follows as it follows the
// main window's.
void FloorPaint(HWND hDlg) {
    PAINTSTRUCT ps;
    BeginPaint(hDlg, &ps);
    EndPaint(hDlg, &ps);
}

INT_PTR CALLBACK FloorDlgProc(HWND hDlg, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_PAINT:
            FloorPaint(hDlg);
            return FALSE;
        case WM_MOUSEMOVE:
            FloorMouseMove(hDlg);
            return TRUE;
        default:
            return FALSE;
    }
}

// A list of the floor dialog given the rows, selection and scroll place of
// the main window's, so that it draws the same rows and the same scroll
// bar: with no rows it would show none, and Wine's theme takes some
// milliseconds to draw one.
void MirrorList(HWND from, HWND to) {
    SendMessageA(to, LB_RESETCONTENT, 0, 0);
    const LRESULT rows = SendMessageA(from, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < rows; ++row) {
        std::string text(static_cast<size_t>(SendMessageA(from, LB_GETTEXTLEN, row, 0)) + 1, '\0');
        SendMessageA(from, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
        SendMessageA(to, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageA(to, LB_SETCURSEL, SendMessageA(from, LB_GETCURSEL, 0, 0), 0);
    SendMessageA(to, LB_SETTOPINDEX, SendMessageA(from, LB_GETTOPINDEX, 0, 0), 0);
}

// Every control of the floor dialog as the main window's shows it: its
// text, whether it is enabled and, for the lists, their rows.
void MirrorControls(HWND hMain, HWND hFloor) {
    for (HWND from = GetWindow(hMain, GW_CHILD); from != nullptr;
         from = GetWindow(from, GW_HWNDNEXT)) {
        HWND to = GetDlgItem(hFloor, GetDlgCtrlID(from));
        if (to == nullptr) continue;
        char text[256] = {};
        GetWindowTextA(from, text, sizeof text);
        SetWindowTextA(to, text);
        EnableWindow(to, IsWindowEnabled(from));
        char name[32] = {};
        GetClassNameA(from, name, sizeof name);
        if (lstrcmpiA(name, "ListBox") == 0) MirrorList(from, to);
    }
}

// The floor dialog, shown below the main window so that neither covers
// any of the other, its controls showing what the main window's show.
HWND FloorWindow() {
    static HWND hFloor = nullptr;
    if (hFloor != nullptr) return hFloor;
    HWND hMain = MainWindow();
    if (hMain == nullptr) return nullptr;
    hFloor = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                FloorDlgProc, 0);
    if (hFloor == nullptr) return nullptr;
    MirrorControls(hMain, hFloor);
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

// The cursor away from both windows: the X server draws it itself, and
// drawing under it costs that window more.
void CursorAside() {
    SetCursorPos(1000, 740);
}

// One step of a case on a window: its seconds, untimed work left out.
using Step = std::function<double(HWND)>;

// A window case: its step on the main window, timed, each followed by the
// step of its floor on the floor dialog, so the ratio sets the two side by
// side however the machine's speed moves during the run. BM_Floor<Case>
// reports the floor's step alone.
void AgainstFloor(benchmark::State& state, const char* floor, const Step& step,
                  const Step& floorStep) {
    HWND hMain = MainWindowFor(state);
    HWND hFloor = FloorWindowFor(state);
    if (hMain == nullptr || hFloor == nullptr) return;
    CursorAside();
    CaseTime t;
    double floorTotal = 0;
    for (auto _ : state) {
        EndIteration(state, t, step(hMain));
        floorTotal += floorStep(hFloor);
    }
    if (state.iterations() == 0) return;
    const std::string what = std::string("its floor: ") + floor;
    ReportRatio(state, t, floorTotal / static_cast<double>(state.iterations()), what.c_str());
}

void FloorAlone(benchmark::State& state, const Step& floorStep) {
    HWND hFloor = FloorWindowFor(state);
    if (hFloor == nullptr) return;
    CursorAside();
    CaseTime t;
    for (auto _ : state) EndIteration(state, t, floorStep(hFloor));
}

// The whole client area invalid, without the controls: the main window's
// own WM_PAINT; its controls are separate windows with paints of their own.
double OwnPaint(HWND hWnd) {
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    return SecondsOf([&] { RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN); });
}

void BM_FloorWmPaint(benchmark::State& state) {
    FloorAlone(state, OwnPaint);
}
void BM_WmPaint(benchmark::State& state) {
    AgainstFloor(state, "BM_FloorWmPaint", OwnPaint, OwnPaint);
}
BENCHMARK(BM_FloorWmPaint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WmPaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole window with all its controls repainted.
double WholePaint(HWND hWnd) {
    InvalidateRect(hWnd, nullptr, FALSE);
    return Repaint(hWnd);
}

void BM_FloorWmPaintWithControls(benchmark::State& state) {
    FloorAlone(state, WholePaint);
}
void BM_WmPaintWithControls(benchmark::State& state) {
    AgainstFloor(state, "BM_FloorWmPaintWithControls", WholePaint, WholePaint);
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
    PumpMessages();
    return s;
}

// The editor's stroke, its frame drawn afresh afterwards (untimed).
double EditorStroke(HWND hMain) {
    const double s = Stroke(hMain);
    ShowTheFrame(3);
    return s;
}

void BM_FloorStroke100(benchmark::State& state) {
    FloorAlone(state, Stroke);
}
void BM_Stroke100(benchmark::State& state) {
    AgainstFloor(state, "BM_FloorStroke100", EditorStroke, Stroke);
}
BENCHMARK(BM_FloorStroke100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stroke100)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same moves dragging a line or a box with its tool: each move redraws
// the shape shown over the view and the release draws it into fbuf. A drag
// move must meet a stroke move's ratio to the same floor.
Step EditorDrag(int tool) {
    return [tool](HWND hMain) {
        SendMessageA(hMain, WM_COMMAND, tool, 0);
        const double s = Stroke(hMain);
        SendMessageA(hMain, WM_COMMAND, IDM_TOOL_PENCIL, 0);
        ShowTheFrame(3);
        return s;
    };
}

void BM_LineDrag100(benchmark::State& state) {
    AgainstFloor(state, "BM_FloorStroke100", EditorDrag(IDM_TOOL_LINE), Stroke);
}
void BM_BoxDrag100(benchmark::State& state) {
    AgainstFloor(state, "BM_FloorStroke100", EditorDrag(IDM_TOOL_RECT), Stroke);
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

// A command of the main window as its menu, button or colour box sends it.
void Command(HWND hMain, int id, int code) {
    SendMessageA(hMain, WM_COMMAND, MAKEWPARAM(id, code), 0);
}

// Commands a and b in turn, each timed with the repaint it asks for.
Step CommandsInTurn(int a, int b, int code) {
    auto first = std::make_shared<bool>(true);
    return [=](HWND hMain) {
        const int id = *first ? a : b;
        *first = !*first;
        return SecondsOf([&] {
            Command(hMain, id, code);
            UpdateWindow(hMain);
        });
    };
}

// The floor of a command's repaint: the same rectangles of the floor
// dialog invalidated as the editor invalidates them (with the control's own
// edges where it asks for them, and the menu bar redrawn where the command
// redraws it), then repainted.
Step SameInvalidation(std::vector<int> ids, bool withItem, bool menuBar) {
    return [=](HWND hFloor) {
        return SecondsOf([&] {
            if (menuBar) DrawMenuBar(hFloor);
            for (int id : ids) {
                RECT r = ItemRect(hFloor, id);
                RedrawWindow(hFloor, &r, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
                if (withItem) {
                    RedrawWindow(DlgItem(hFloor, id), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
                }
            }
            UpdateWindow(hFloor);
        });
    };
}

// Both windows at rest with the cursor away before a command case.
void Settle(benchmark::State& state) {
    HWND hMain = MainWindowFor(state);
    HWND hFloor = FloorWindowFor(state);
    if (hMain == nullptr || hFloor == nullptr) return;
    CursorAside();
    UpdateWindow(hMain);
    UpdateWindow(hFloor);
}

const Step kZoomFloor = SameInvalidation({IDC_CANVAS}, false, true);
void BM_FloorZoomRepaint(benchmark::State& state) {
    Settle(state);
    FloorAlone(state, kZoomFloor);
}
void BM_ZoomRepaint(benchmark::State& state) {
    Settle(state);
    AgainstFloor(state, "BM_FloorZoomRepaint",
                 CommandsInTurn(IDC_ZOOM_IN, IDC_ZOOM_OUT, BN_CLICKED), kZoomFloor);
    ShowTheFrame(3);
}
BENCHMARK(BM_FloorZoomRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoomRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor of a command that asks, in one request, for the blocks and
// the preview pixels of a box of art pixels: the same request on the floor
// dialog, then repainted.
double ArtBoxFloor(HWND hFloor, PixelRect art) {
    return SecondsOf([&] {
        InvalidateArtBox(hFloor, art);
        UpdateWindow(hFloor);
    });
}

// A shift asks for the art pixels its step holds: the floor's box is that
// of the step the main window's shift last kept.
double ShiftFloor(HWND hFloor) {
    return ArtBoxFloor(hFloor, NewestStepArt());
}

// An undo or redo asks for the art pixels of the step it took: the newest
// to redo after an undo, the newest to undo after a redo.
double TakenStepFloor(HWND hFloor) {
    const std::vector<HistoryStep>& taken = history.redo.empty() ? history.undo : history.redo;
    return ArtBoxFloor(hFloor, taken.empty() ? PixelRect{} : StepArt(taken.back()));
}

// One shift of the main window, repainted, so that a floor has a step to
// take its box from.
bool ShiftOnce() {
    HWND hMain = MainWindow();
    if (hMain == nullptr) return false;
    Command(hMain, IDM_SHIFT_RIGHT, 0);
    UpdateWindow(hMain);
    return true;
}

void BM_FloorShiftRepaint(benchmark::State& state) {
    Settle(state);
    if (ShiftOnce()) FloorAlone(state, ShiftFloor);
    ShowTheFrame(3);
}
void BM_ShiftRepaint(benchmark::State& state) {
    Settle(state);
    AgainstFloor(state, "BM_FloorShiftRepaint", CommandsInTurn(IDM_SHIFT_RIGHT, IDM_SHIFT_LEFT, 0),
                 ShiftFloor);
    ShowTheFrame(3);
}
BENCHMARK(BM_FloorShiftRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShiftRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A shift's step taken back and forth.
void BM_FloorUndoRepaint(benchmark::State& state) {
    Settle(state);
    if (ShiftOnce()) FloorAlone(state, TakenStepFloor);
    ShowTheFrame(3);
}
void BM_UndoRepaint(benchmark::State& state) {
    Settle(state);
    if (ShiftOnce()) {
        AgainstFloor(state, "BM_FloorUndoRepaint", CommandsInTurn(IDM_UNDO, IDM_REDO, 0),
                     TakenStepFloor);
    }
    ShowTheFrame(3);
}
BENCHMARK(BM_FloorUndoRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A notch down and a notch up in turn, at a magnification that leaves the
// view room to scroll. Each carries the pointer's place as a notch from the
// queue does: the place GetMessagePos gives while it is handled.
Step NotchesInTurn() {
    auto down = std::make_shared<bool>(true);
    return [=](HWND hMain) {
        const WPARAM notch = MAKEWPARAM(0, WORD(short(*down ? -WHEEL_DELTA : WHEEL_DELTA)));
        const LPARAM at = static_cast<LPARAM>(GetMessagePos());
        *down = !*down;
        return SecondsOf([&] {
            SendMessageA(hMain, WM_MOUSEWHEEL, notch, at);
            UpdateWindow(hMain);
        });
    };
}

const Step kCanvasFloor = SameInvalidation({IDC_CANVAS}, false, false);
void BM_FloorWheelRepaint(benchmark::State& state) {
    Settle(state);
    FloorAlone(state, kCanvasFloor);
}
void BM_WheelRepaint(benchmark::State& state) {
    Settle(state);
    HWND hMain = MainWindow();
    if (hMain == nullptr) return;
    ShowTheFrame(8);
    ResetView();
    InvalidateRect(hMain, nullptr, FALSE);
    UpdateWindow(hMain);
    AgainstFloor(state, "BM_FloorWheelRepaint", NotchesInTurn(), kCanvasFloor);
    ShowTheFrame(3);
    ResetView();
    InvalidateRect(hMain, nullptr, FALSE);
    UpdateWindow(hMain);
}
BENCHMARK(BM_FloorWheelRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WheelRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Two colour boxes picked in turn: the current colour's box repaints.
const Step kColorBoxFloor = SameInvalidation({IDC_CUR_COLOR}, true, false);
void BM_FloorColorBoxRepaint(benchmark::State& state) {
    Settle(state);
    FloorAlone(state, kColorBoxFloor);
}
void BM_ColorBoxRepaint(benchmark::State& state) {
    Settle(state);
    AgainstFloor(state, "BM_FloorColorBoxRepaint",
                 CommandsInTurn(IDC_COLOR_BOX0 + 3, IDC_COLOR_BOX0 + 5, STN_CLICKED),
                 kColorBoxFloor);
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

Step RepaintKind(ControlKind kind) {
    return [kind](HWND hWnd) {
        double s = 0;
        for (HWND c = GetWindow(hWnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
            if (KindOf(c) != kind) continue;
            s += SecondsOf(
                [&] { RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); });
        }
        return s;
    };
}

void BM_FloorRepaintLists(benchmark::State& state) {
    FloorAlone(state, RepaintKind(ControlKind::Lists));
}
void BM_RepaintLists(benchmark::State& state) {
    AgainstFloor(state, "BM_FloorRepaintLists", RepaintKind(ControlKind::Lists),
                 RepaintKind(ControlKind::Lists));
}
BENCHMARK(BM_FloorRepaintLists)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintLists)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FloorRepaintButtons(benchmark::State& state) {
    FloorAlone(state, RepaintKind(ControlKind::Buttons));
}
void BM_RepaintButtons(benchmark::State& state) {
    AgainstFloor(state, "BM_FloorRepaintButtons", RepaintKind(ControlKind::Buttons),
                 RepaintKind(ControlKind::Buttons));
}
BENCHMARK(BM_FloorRepaintButtons)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintButtons)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FloorRepaintGroupBoxes(benchmark::State& state) {
    FloorAlone(state, RepaintKind(ControlKind::GroupBoxes));
}
void BM_RepaintGroupBoxes(benchmark::State& state) {
    AgainstFloor(state, "BM_FloorRepaintGroupBoxes", RepaintKind(ControlKind::GroupBoxes),
                 RepaintKind(ControlKind::GroupBoxes));
}
BENCHMARK(BM_FloorRepaintGroupBoxes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintGroupBoxes)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FloorRepaintColorBoxes(benchmark::State& state) {
    FloorAlone(state, RepaintKind(ControlKind::ColorBoxes));
}
void BM_RepaintColorBoxes(benchmark::State& state) {
    AgainstFloor(state, "BM_FloorRepaintColorBoxes", RepaintKind(ControlKind::ColorBoxes),
                 RepaintKind(ControlKind::ColorBoxes));
}
BENCHMARK(BM_FloorRepaintColorBoxes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintColorBoxes)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FloorRepaintImageFrames(benchmark::State& state) {
    FloorAlone(state, RepaintKind(ControlKind::ImageFrames));
}
void BM_RepaintImageFrames(benchmark::State& state) {
    AgainstFloor(state, "BM_FloorRepaintImageFrames", RepaintKind(ControlKind::ImageFrames),
                 RepaintKind(ControlKind::ImageFrames));
}
BENCHMARK(BM_FloorRepaintImageFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintImageFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

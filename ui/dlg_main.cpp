// The main window's dialog procedure: each message to its handler, commands through one table.
#include "ui/dlg_main.h"

#include "res/resource.h"
#include "rom/rom_file.h"
#include "ui/canvas_view.h"
#include "ui/dlg_about.h"
#include "ui/frame_player.h"
#include "ui/main_canvas.h"
#include "ui/main_clipboard.h"
#include "ui/main_drop.h"
#include "ui/main_edit.h"
#include "ui/main_io.h"
#include "ui/main_rom.h"
#include "ui/main_status.h"
#include "ui/main_tools.h"
#include "ui/main_undo.h"

namespace {

void AboutCmd(HWND hDlg) {
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT), hDlg, ABOUT_DLG_Func,
                    0);
}

template <void (*Handler)(HWND)>
void Run(HWND hDlg, int) {
    Handler(hDlg);
}

constexpr int kAnyCode = -1;

// One row per command: its id range, the notification code it answers
// (menu items, buttons and accelerators alike answer any), its handler and
// whether it waits for an open ROM.
struct CommandRoute {
    int first;
    int last;
    int code;
    void (*handler)(HWND hDlg, int id);
    bool needsRom;
};

constexpr CommandRoute kRoutes[] = {
    {IDM_OPEN, IDM_OPEN, kAnyCode, Run<OpenRomCmd>, false},
    {IDM_EXIT, IDM_EXIT, kAnyCode, Run<ExitCmd>, false},
    {IDM_GRID, IDM_GRID, kAnyCode, Run<GridCmd>, false},
    {IDM_ABOUT, IDM_ABOUT, kAnyCode, Run<AboutCmd>, false},
    {IDM_UNDO, IDM_UNDO, kAnyCode, Run<UndoCmd>, true},
    {IDM_REDO, IDM_REDO, kAnyCode, Run<RedoCmd>, true},
    {IDM_COPY, IDM_COPY, kAnyCode, Run<CopyCmd>, true},
    {IDM_PASTE, IDM_PASTE, kAnyCode, Run<PasteCmd>, true},
    {IDC_GROUP_LIST, IDC_GROUP_LIST, LBN_SELCHANGE, Run<SelectGroupCmd>, true},
    {IDC_FRAME_LIST, IDC_FRAME_LIST, LBN_SELCHANGE, Run<SelectFrameCmd>, true},
    {IDC_FRAME_LIST, IDC_FRAME_LIST, LBN_DBLCLK, Run<RepointFrameCmd>, true},
    {IDC_GROUP_HELP, IDC_GROUP_HELP, kAnyCode, Run<GroupHelpCmd>, true},
    {IDC_FRAME_HELP, IDC_FRAME_HELP, kAnyCode, Run<FrameHelpCmd>, true},
    {IDC_SAVE_ART, IDC_SAVE_ART, kAnyCode, Run<SaveArtCmd>, true},
    {IDC_ZOOM_OUT, IDC_ZOOM_OUT, kAnyCode, Run<ZoomOutCmd>, true},
    {IDC_ZOOM_IN, IDC_ZOOM_IN, kAnyCode, Run<ZoomInCmd>, true},
    {IDC_COLOR_BOX0, IDC_COLOR_BOX15, STN_CLICKED, PickColorCmd, true},
    {IDC_COLOR_BOX0, IDC_COLOR_BOX15, STN_DBLCLK, EditColorCmd, true},
    {IDC_DRAW_TRANS, IDC_DRAW_TRANS, kAnyCode, Run<DrawTransCmd>, true},
    {IDM_SHIFT_UP, IDM_SHIFT_UP, kAnyCode, Run<ShiftUpCmd>, true},
    {IDM_SHIFT_DOWN, IDM_SHIFT_DOWN, kAnyCode, Run<ShiftDownCmd>, true},
    {IDM_SHIFT_LEFT, IDM_SHIFT_LEFT, kAnyCode, Run<ShiftLeftCmd>, true},
    {IDM_SHIFT_RIGHT, IDM_SHIFT_RIGHT, kAnyCode, Run<ShiftRightCmd>, true},
    {IDC_IMPORT_BITMAP, IDC_IMPORT_BITMAP, kAnyCode, Run<ImportBitmapCmd>, true},
    {IDC_EXPORT_BITMAP, IDC_EXPORT_BITMAP, kAnyCode, Run<ExportBitmapCmd>, true},
    {IDC_IMPORT_PIXELS, IDC_IMPORT_PIXELS, kAnyCode, Run<ImportPixelsCmd>, true},
    {IDC_EXPORT_PIXELS, IDC_EXPORT_PIXELS, kAnyCode, Run<ExportPixelsCmd>, true},
    {IDC_IMPORT_SC, IDC_IMPORT_SC, kAnyCode, Run<ImportScCmd>, true},
    {IDM_IMPORT_SC, IDM_IMPORT_SC, kAnyCode, Run<ImportScCmd>, true},
    {IDM_EXPORT_PALETTE, IDM_EXPORT_PALETTE, kAnyCode, Run<ExportPaletteCmd>, true},
    {IDM_IMPORT_PALETTE, IDM_IMPORT_PALETTE, kAnyCode, Run<ImportPaletteCmd>, true},
    {IDM_TOOL_PENCIL, IDM_TOOL_PENCIL, kAnyCode, Run<PencilToolCmd>, true},
    {IDM_TOOL_FILL, IDM_TOOL_FILL, kAnyCode, Run<FillToolCmd>, true},
    {IDM_TOOL_LINE, IDM_TOOL_LINE, kAnyCode, Run<LineToolCmd>, true},
    {IDM_TOOL_RECT, IDM_TOOL_RECT, kAnyCode, Run<RectToolCmd>, true},
    {IDM_TOOL_PICK, IDM_TOOL_PICK, kAnyCode, Run<PickToolCmd>, true},
    {IDM_TOOL_CANCEL, IDM_TOOL_CANCEL, kAnyCode, Run<CancelToolCmd>, true},
    {IDM_FLIP_H, IDM_FLIP_H, kAnyCode, Run<FlipHorizontalCmd>, true},
    {IDM_FLIP_V, IDM_FLIP_V, kAnyCode, Run<FlipVerticalCmd>, true},
    {IDM_ONION_SKIN, IDM_ONION_SKIN, kAnyCode, Run<OnionSkinCmd>, true},
    {IDM_PLAY_FRAMES, IDM_PLAY_FRAMES, kAnyCode, Run<PlayFramesCmd>, true},
    {IDC_CLR, IDC_CLR, kAnyCode, Run<ClearArtCmd>, true},
};

// A command without a row (a notification code that no row answers) does
// nothing.
void RouteCommand(HWND hDlg, WPARAM wParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    for (const CommandRoute& route : kRoutes) {
        if (id < route.first || id > route.last) continue;
        if (route.code != kAnyCode && route.code != code) continue;
        if (route.needsRom && !rom_open) return;
        route.handler(hDlg, id);
        return;
    }
}

}  // namespace

INT_PTR CALLBACK MAIN_DLG_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            InitCanvas(hDlg);
            AcceptDroppedFiles(hDlg);
            return TRUE;
        case WM_PAINT:
            PaintMain(hDlg);
            return FALSE;
        case WM_COMMAND:
            RouteCommand(hDlg, wParam);
            return TRUE;
        // The dialog class takes double clicks: a quick second press is a
        // press all the same, so quick clicks each paint.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            MouseDown(hDlg, wParam);
            return TRUE;
        case WM_MOUSEMOVE:
            MouseMove(hDlg, wParam);
            return TRUE;
        case WM_LBUTTONUP:
            MouseUp(hDlg, wParam);
            return TRUE;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            if (rom_open) PickAtCursor(hDlg);
            return TRUE;
        case WM_MOUSEWHEEL:
            WheelCanvas(hDlg, wParam, false);
            return TRUE;
        case WM_MOUSEHWHEEL:
            WheelCanvas(hDlg, wParam, true);
            return TRUE;
        case WM_MENUSELECT:
            MenuSelectHint(hDlg, wParam);
            return TRUE;
        case WM_EXITMENULOOP:
            ExitMenuHint(hDlg);
            return TRUE;
        case WM_DROPFILES:
            DropFiles(hDlg, reinterpret_cast<HDROP>(wParam));
            return TRUE;
        case WM_CLOSE:
            ExitCmd(hDlg);
            return TRUE;
        case WM_DESTROY:
            DestroyMain();
            return TRUE;
    }
    return FALSE;
}

// The main window's dialog procedure: each message to its handler, commands through one table.
#include "ui/dlg_main.h"

#include "gfx/art-buf.h"
#include "res/resource.h"
#include "rom/rom_file.h"
#include "ui/canvas_state.h"
#include "ui/canvas_view.h"
#include "ui/dlg_about.h"
#include "ui/frame_player.h"
#include "ui/main_canvas.h"
#include "ui/main_clipboard.h"
#include "ui/main_drop.h"
#include "ui/main_edit.h"
#include "ui/main_io.h"
#include "ui/main_rom.h"
#include "ui/main_state.h"
#include "ui/main_status.h"
#include "ui/main_tools.h"
#include "ui/main_undo.h"

namespace {

// Turns the main window's messages into calls of the canvas, tool, file and menu code, and keeps
// no variables of its own. One table, kRoutes, serves three readers: RouteCommand finds a
// command's handler in it, HintFor the status bar text, and UpdateMenus the function that works
// out an item's state. MAIN_DLG_Func sends commands through that table and mouse, paint and drop
// messages straight to their handlers. After a command, a button release, a drop or a stroke that
// a move ended, it refreshes the menus, since undo, zoom or tool may have changed.
void AboutCmd(HWND hDlg) {
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT), hDlg, ABOUT_DLG_Func,
                    0);
}

// Gives a handler that takes only the window the signature the table needs, dropping the id. The
// handler is a template argument, so each Run<...> is a plain function whose address can stand in
// a constexpr table.
template <void (*Handler)(HWND)>
void Run(HWND hDlg, int) {
    Handler(hDlg);
}

// Notification codes come from a HIWORD and lie in 0..65535, so -1 cannot be mistaken for a real
// one.
constexpr int kAnyCode = -1;

// A menu item's state as the program's state has it; radio items show
// their check mark as a dot.
struct ItemState {
    // The order of the members matters: the state functions below fill them by position and leave
    // the rest false.
    bool grayed = false;
    bool checked = false;
    bool radio = false;
};

ItemState UndoState() {
    return {!CanUndo(history)};
}
ItemState RedoState() {
    return {!CanRedo(history)};
}
// The same limits as Zoom in the canvas code, which accepts magnifications 1 to 8: at 8 a step in
// would give 9 and change nothing, so the item is grayed. Change both places together.
ItemState ZoomOutState() {
    return {artMag <= 1};
}
ItemState ZoomInState() {
    return {artMag >= 8};
}
ItemState GridState() {
    return {false, grid};
}
ItemState OnionState() {
    return {false, onionSkin};
}
// The tool is a template argument because a row's state pointer takes no parameters. The tools'
// rows compare with the one currentTool, so at most one of them is checked.
template <Tool kTool>
ItemState ToolState() {
    return {false, currentTool == kTool, true};
}

// One row per command: its id range, the notification code it answers
// (menu items, buttons and accelerators alike answer any), its handler,
// whether it waits for an open ROM, the status bar's hint while its menu
// item is highlighted, and how that item's state follows the program's.
struct CommandRoute {
    // Both ends belong to the range. A row with a state must cover a single id, because
    // UpdateMenus sets the item of first alone.
    int first;
    int last;
    int code;
    // Gets the id as well, so one handler can serve a range: the colour box handlers subtract
    // IDC_COLOR_BOX0 from it to find the slot.
    void (*handler)(HWND hDlg, int id);
    bool needsRom;
    // Null when the row has no hint; HintFor then goes on to later rows.
    const char* hint;
    // Null when the item's state does not depend on the program's; UpdateMenus leaves such items
    // alone.
    ItemState (*state)();
};

// Rows are tried from the top and the first that fits by id and code wins, so an id may have
// several rows if their codes differ. A double click on a colour box, for instance, reaches
// PickColorCmd through STN_CLICKED and then EditColorCmd through STN_DBLCLK. A kAnyCode row placed
// above others with its id would hide them.
constexpr CommandRoute kRoutes[] = {
    {IDM_OPEN, IDM_OPEN, kAnyCode, Run<OpenRomCmd>, false, "Opens a Quillox ROM for editing",
     nullptr},
    {IDM_EXIT, IDM_EXIT, kAnyCode, Run<ExitCmd>, false, "Closes the program", nullptr},
    {IDM_GRID, IDM_GRID, kAnyCode, Run<GridCmd>, false,
     "Toggles grid-lines used to edit the current art", GridState},
    {IDM_ABOUT, IDM_ABOUT, kAnyCode, Run<AboutCmd>, false, "Views info about Quillox Art Editor",
     nullptr},
    {IDM_UNDO, IDM_UNDO, kAnyCode, Run<UndoCmd>, true, "Undoes the last change to the current art",
     UndoState},
    {IDM_REDO, IDM_REDO, kAnyCode, Run<RedoCmd>, true, "Redoes the last change that was undone",
     RedoState},
    {IDM_COPY, IDM_COPY, kAnyCode, Run<CopyCmd>, true, "Copies the current art to the clipboard",
     nullptr},
    {IDM_PASTE, IDM_PASTE, kAnyCode, Run<PasteCmd>, true,
     "Pastes a picture from the clipboard into the current art", nullptr},
    {IDC_GROUP_LIST, IDC_GROUP_LIST, LBN_SELCHANGE, Run<SelectGroupCmd>, true, nullptr, nullptr},
    {IDC_FRAME_LIST, IDC_FRAME_LIST, LBN_SELCHANGE, Run<SelectFrameCmd>, true, nullptr, nullptr},
    {IDC_FRAME_LIST, IDC_FRAME_LIST, LBN_DBLCLK, Run<RepointFrameCmd>, true, nullptr, nullptr},
    {IDC_GROUP_HELP, IDC_GROUP_HELP, kAnyCode, Run<GroupHelpCmd>, true, nullptr, nullptr},
    {IDC_FRAME_HELP, IDC_FRAME_HELP, kAnyCode, Run<FrameHelpCmd>, true, nullptr, nullptr},
    {IDC_SAVE_ART, IDC_SAVE_ART, kAnyCode, Run<SaveArtCmd>, true, "Saves current art back into ROM",
     nullptr},
    {IDC_ZOOM_OUT, IDC_ZOOM_OUT, kAnyCode, Run<ZoomOutCmd>, true, "Zoom out from the current art",
     ZoomOutState},
    {IDC_ZOOM_IN, IDC_ZOOM_IN, kAnyCode, Run<ZoomInCmd>, true, "Zoom in on the current art",
     ZoomInState},
    {IDC_COLOR_BOX0, IDC_COLOR_BOX15, STN_CLICKED, PickColorCmd, true, nullptr, nullptr},
    {IDC_COLOR_BOX0, IDC_COLOR_BOX15, STN_DBLCLK, EditColorCmd, true, nullptr, nullptr},
    {IDC_DRAW_TRANS, IDC_DRAW_TRANS, kAnyCode, Run<DrawTransCmd>, true, nullptr, nullptr},
    {IDM_SHIFT_UP, IDM_SHIFT_UP, kAnyCode, Run<ShiftUpCmd>, true, nullptr, nullptr},
    {IDM_SHIFT_DOWN, IDM_SHIFT_DOWN, kAnyCode, Run<ShiftDownCmd>, true, nullptr, nullptr},
    {IDM_SHIFT_LEFT, IDM_SHIFT_LEFT, kAnyCode, Run<ShiftLeftCmd>, true, nullptr, nullptr},
    {IDM_SHIFT_RIGHT, IDM_SHIFT_RIGHT, kAnyCode, Run<ShiftRightCmd>, true, nullptr, nullptr},
    {IDC_IMPORT_BITMAP, IDC_IMPORT_BITMAP, kAnyCode, Run<ImportBitmapCmd>, true,
     "Imports a bitmap file into the current art", nullptr},
    {IDC_EXPORT_BITMAP, IDC_EXPORT_BITMAP, kAnyCode, Run<ExportBitmapCmd>, true,
     "Exports current art to a bitmap file", nullptr},
    {IDC_IMPORT_PIXELS, IDC_IMPORT_PIXELS, kAnyCode, Run<ImportPixelsCmd>, true,
     "Imports raw pixel data from file into the current art", nullptr},
    {IDC_EXPORT_PIXELS, IDC_EXPORT_PIXELS, kAnyCode, Run<ExportPixelsCmd>, true,
     "Exports current art to a file as raw pixel data", nullptr},
    {IDC_IMPORT_SC, IDC_IMPORT_SC, kAnyCode, Run<ImportScCmd>, true, nullptr, nullptr},
    {IDM_IMPORT_SC, IDM_IMPORT_SC, kAnyCode, Run<ImportScCmd>, true, nullptr, nullptr},
    {IDM_EXPORT_PALETTE, IDM_EXPORT_PALETTE, kAnyCode, Run<ExportPaletteCmd>, true,
     "Exports the current palette to a palette file", nullptr},
    {IDM_IMPORT_PALETTE, IDM_IMPORT_PALETTE, kAnyCode, Run<ImportPaletteCmd>, true,
     "Imports a palette file into the current palette", nullptr},
    {IDM_TOOL_PENCIL, IDM_TOOL_PENCIL, kAnyCode, Run<PencilToolCmd>, true,
     "Paints the current art one art pixel at a time", ToolState<Tool::kPencil>},
    {IDM_TOOL_FILL, IDM_TOOL_FILL, kAnyCode, Run<FillToolCmd>, true,
     "Fills an area of one colour; Shift+click replaces it", ToolState<Tool::kFill>},
    {IDM_TOOL_LINE, IDM_TOOL_LINE, kAnyCode, Run<LineToolCmd>, true,
     "Draws a straight line by dragging on the canvas", ToolState<Tool::kLine>},
    {IDM_TOOL_RECT, IDM_TOOL_RECT, kAnyCode, Run<RectToolCmd>, true,
     "Draws a box by dragging; Shift at the release fills it", ToolState<Tool::kRect>},
    {IDM_TOOL_PICK, IDM_TOOL_PICK, kAnyCode, Run<PickToolCmd>, true,
     "Takes the colour under the cursor to paint with", ToolState<Tool::kPick>},
    {IDM_TOOL_CANCEL, IDM_TOOL_CANCEL, kAnyCode, Run<CancelToolCmd>, true, nullptr, nullptr},
    {IDM_FLIP_H, IDM_FLIP_H, kAnyCode, Run<FlipHorizontalCmd>, true,
     "Mirrors the current art left to right in place", nullptr},
    {IDM_FLIP_V, IDM_FLIP_V, kAnyCode, Run<FlipVerticalCmd>, true,
     "Mirrors the current art top to bottom in place", nullptr},
    {IDM_ONION_SKIN, IDM_ONION_SKIN, kAnyCode, Run<OnionSkinCmd>, true,
     "Shows the previous frame faintly behind the current art", OnionState},
    {IDM_PLAY_FRAMES, IDM_PLAY_FRAMES, kAnyCode, Run<PlayFramesCmd>, true,
     "Plays the frames of the current group in a window", nullptr},
    {IDC_CLR, IDC_CLR, kAnyCode, Run<ClearArtCmd>, true, nullptr, nullptr},
};

// The code is not looked at, as a highlighted item has none yet. Null means that no row with this
// id has a hint.
const char* HintFor(int id) {
    for (const CommandRoute& route : kRoutes) {
        if (id >= route.first && id <= route.last && route.hint) return route.hint;
    }
    return nullptr;
}

// Every menu item's state from the program's state, after anything that
// may have changed it and before a menu opens; the accelerators of grayed
// items then do nothing, as their items.
void UpdateMenus(HWND hDlg) {
    HMENU menu = GetMenu(hDlg);
    if (menu == nullptr) return;
    for (const CommandRoute& route : kRoutes) {
        if (route.state == nullptr) continue;
        const ItemState item = route.state();
        EnableMenuItem(menu, route.first, MF_BYCOMMAND | (item.grayed ? MF_GRAYED : MF_ENABLED));
        if (item.radio && item.checked) {
            // The group given to the call is this one item, so the tools' ids need not be
            // consecutive. It therefore clears no other item: the tool left behind loses its dot
            // through its own row, in the branch below.
            CheckMenuRadioItem(menu, route.first, route.first, route.first, MF_BYCOMMAND);
        } else {
            // Without MF_CHECKED the call removes the mark, so this also runs for items that are
            // not checked.
            CheckMenuItem(menu, route.first, MF_BYCOMMAND | (item.checked ? MF_CHECKED : 0));
        }
    }
}

// A move that ends a stroke (the cursor left the canvas with the button
// held) ends its step too, which the Edit menu then shows.
template <typename Move>
void MoveEndingStroke(HWND hDlg, Move move) {
    // Read before the move, because the move itself clears mousedown when the cursor is off the
    // canvas. Comparing before and after refreshes the menus once, at the end of the stroke, and
    // not on every mouse move.
    const bool held = mousedown != 0;
    move();
    if (held && mousedown == 0) UpdateMenus(hDlg);
}

// A command without a row (a notification code that no row answers) does
// nothing.
void RouteCommand(HWND hDlg, WPARAM wParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    for (const CommandRoute& route : kRoutes) {
        if (id < route.first || id > route.last) continue;
        if (route.code != kAnyCode && route.code != code) continue;
        // The menu states do not gray items for want of a ROM, so this test is what keeps their
        // handlers from running without one. It comes after the match and ends the search.
        if (route.needsRom && !rom_open) return;
        route.handler(hDlg, id);
        return;
    }
}

}  // namespace

// TRUE tells the dialog manager that the message is dealt with; FALSE leaves it to the default
// handling.
INT_PTR CALLBACK MAIN_DLG_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            // The buffers, the edit history and the tools are set up here, before UpdateMenus
            // reads the state they leave.
            InitCanvas(hDlg);
            AcceptDroppedFiles(hDlg);
            UpdateMenus(hDlg);
            return TRUE;
        case WM_PAINT:
            PaintMain(hDlg);
            // BeginPaint and EndPaint in PaintMain have already validated the window, so the
            // default handling that FALSE allows finds nothing left to paint.
            return FALSE;
        case WM_COMMAND:
            RouteCommand(hDlg, wParam);
            // Runs whether or not a row matched, so a handler need not refresh the menus itself.
            UpdateMenus(hDlg);
            return TRUE;
        // The dialog class takes double clicks: a quick second press is a
        // press all the same, so quick clicks each paint.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // MouseDown may send WM_MOUSEMOVE back to this procedure, so the first pixel of a
            // stroke is painted by the case below before this call returns.
            MouseDown(hDlg, wParam);
            return TRUE;
        case WM_MOUSEMOVE:
            MoveEndingStroke(hDlg, [&] { MouseMove(hDlg, wParam); });
            return TRUE;
        case WM_LBUTTONUP:
            MouseUp(hDlg, wParam);
            // MouseUp has ended the edit by now, so Undo and Redo reflect the finished stroke.
            UpdateMenus(hDlg);
            return TRUE;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            // The ROM is tested here; the move and wheel handlers make the same test themselves.
            if (rom_open) PickAtCursor(hDlg);
            return TRUE;
        case WM_MOUSEWHEEL:
            // Scrolling moves the art under a still cursor, so WheelCanvas follows it with a move
            // that can paint or end a stroke, just as a real one can.
            MoveEndingStroke(hDlg, [&] { WheelCanvas(hDlg, wParam, lParam, false); });
            return TRUE;
        case WM_MOUSEHWHEEL:
            MoveEndingStroke(hDlg, [&] { WheelCanvas(hDlg, wParam, lParam, true); });
            return TRUE;
        case WM_INITMENUPOPUP:
            UpdateMenus(hDlg);
            return TRUE;
        case WM_MENUSELECT:
            // For an entry that opens a submenu the low word is a position, not an id; the whole
            // wParam goes along because its high word holds the flags that tell them apart.
            MenuSelectHint(hDlg, wParam, HintFor(LOWORD(wParam)));
            return TRUE;
        case WM_EXITMENULOOP:
            ExitMenuHint(hDlg);
            return TRUE;
        case WM_DROPFILES:
            DropFiles(hDlg, reinterpret_cast<HDROP>(wParam));
            // A drop does not pass through WM_COMMAND, so it needs its own refresh.
            UpdateMenus(hDlg);
            return TRUE;
        case WM_CLOSE:
            // The close box takes the same path as the Exit command, so whatever ExitCmd does on
            // leaving applies to both.
            ExitCmd(hDlg);
            return TRUE;
        case WM_DESTROY:
            DestroyMain();
            return TRUE;
    }
    return FALSE;
}

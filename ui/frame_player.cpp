// The frame player window's procedure: play, pause, step, speed and its painting.
#include "ui/frame_player.h"

#include <cstdio>

#include "edit/playback.h"
#include "edit/rom_map.h"
#include "gfx/art-buf.h"
#include "res/resource.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"
#include "ui/canvas_state.h"
#include "ui/dlg_common.h"
#include "ui/main_canvas.h"
#include "ui/main_state.h"

// Plays the selected group's frames in a modeless window beside the editor. Timer ticks and
// buttons change the shared player state; Show then matches it to the editor's group, draws the
// current row into picture, sets the texts and asks for a repaint. Paint only copies picture to
// the window. The timer runs while the window is open, paused or not, and playerWnd allows one
// window at a time.
PlayerState player;

namespace {

// SetTimer, the WM_TIMER test and KillTimer must all use this id.
constexpr UINT_PTR kTick = 1;
// Three times the 1:1 preview, the largest magnification the player offers.
constexpr int kPictureWidth = 183;
// The preview is 61 by 85, so three times that is 183 by 255. A smaller magnification uses the
// same buffer, so zooming allocates nothing.
constexpr int kPictureHeight = 255;

// Null while no player is open: set by PlayFramesCmd, cleared on WM_DESTROY.
HWND playerWnd = nullptr;
FrameBuffer picture;
// Separate from curArt, so playing other frames leaves the art being edited alone.
art shownArt;

// The frame of the row, from the ROM, or from the editor for the frame
// being edited, so unsaved changes show.
void DrawFrame() {
    if (player.group == pl1Sel && player.frame == pl2Sel) {
        DrawEditedFrame(fbuf, artMag, picture, player.mag);
        return;
    }
    // The row must be below the group's count; Show ensures this by calling FollowGroup and
    // testing the count first.
    const int32_t offset = pointers[player.group].entries[player.frame];
    InitArt(shownArt, offset);
    ArtToBuf(shownArt, palettes[player.group], picture, player.mag);
}

void ShowTexts(HWND hDlg) {
    char text[64];
    // Rows count from 0 and the text from 1: row 4 of 12 reads "Frame 5 of 12".
    snprintf(text, sizeof text, "Frame %d of %d", int(player.frame) + 1, int(player.count));
    SetDlgItemTextA(hDlg, IDC_FP_FRAME, text);
    snprintf(text, sizeof text, player.fps == 1 ? "%d frame a second" : "%d frames a second",
             player.fps);
    SetDlgItemTextA(hDlg, IDC_FP_SPEED, text);
    snprintf(text, sizeof text, "%dx", player.mag);
    SetDlgItemTextA(hDlg, IDC_FP_ZOOM, text);
    // The button names what the next press will do, not the present state.
    SetDlgItemTextA(hDlg, IDC_FP_PLAY, player.playing ? "Pause" : "Play");
}

// A change of group in the editor starts the new group from its first row.
void FollowGroup() {
    const int32_t count = ListedEntryCount(pointers[pl1Sel]);
    if (player.group != pl1Sel) player.frame = 0;
    player.group = pl1Sel;
    player.count = count;
    // The list can be shorter than at the last tick: row 7 of a group that now has 5 rows goes
    // back to row 0.
    if (player.frame >= count) player.frame = 0;
}

void Show(HWND hDlg) {
    FollowGroup();
    if (player.count > 0) DrawFrame();
    // An empty group has no entry to draw; clearing keeps the last group's frame from staying on
    // show.
    if (player.count == 0) picture.Clear();
    ShowTexts(hDlg);
    InvalidateDlgItem(hDlg, IDC_FP_VIEW);
}

void Step(HWND hDlg, int32_t step) {
    // Needed before the step, so that StepFrame gets the present count and a row that belongs to
    // the present group.
    FollowGroup();
    player.frame = StepFrame(player.frame, player.count, step);
    Show(hDlg);
}

void Restart(HWND hDlg) {
    // Setting a timer with the same window and id replaces the old one, so a change of speed never
    // leaves two running.
    SetTimer(hDlg, kTick, FrameInterval(player.fps), nullptr);
}

void Paint(HWND hDlg) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hDlg, &ps);
    BlitBuf(hDlg, hdc, picture, IDC_FP_VIEW);
    EndPaint(hDlg, &ps);
}

void OnCommand(HWND hDlg, int id) {
    switch (id) {
        case IDC_FP_PLAY:
            player.playing = !player.playing;
            break;
        case IDC_FP_PREV:
            player.playing = false;
            Step(hDlg, -1);
            break;
        case IDC_FP_NEXT:
            player.playing = false;
            Step(hDlg, +1);
            break;
        case IDC_FP_SLOWER:
            if (player.fps > kSlowestFps) --player.fps;
            Restart(hDlg);
            break;
        case IDC_FP_FASTER:
            if (player.fps < kFastestFps) ++player.fps;
            Restart(hDlg);
            break;
        case IDC_FP_ZOOM_OUT:
            if (player.mag > kSmallestPlayMag) --player.mag;
            break;
        case IDC_FP_ZOOM_IN:
            if (player.mag < kLargestPlayMag) ++player.mag;
            break;
        case IDCANCEL:
            DestroyWindow(hDlg);
            // The window is gone here, so Show must not run; the other commands end in it to
            // refresh picture and texts.
            return;
    }
    Show(hDlg);
}

// Paused, a tick still shows the frame again, so a stroke on the frame
// being edited shows at once.
void OnTick(HWND hDlg) {
    if (player.playing) {
        Step(hDlg, +1);
        return;
    }
    Show(hDlg);
}

void OnInit(HWND hDlg) {
    SetDialogIcon(hDlg, ICON_SMALL);
    // The buffer outlives the window and is set up only the first time.
    if (!picture.data) picture.Init(kPictureWidth, kPictureHeight);
    // Resets to group -1, so FollowGroup sees a change and starts at row 0. It must come before
    // Show.
    player = PlayerState();
    Show(hDlg);
    Restart(hDlg);
}

// Right of the main window where the screen has room, else at its left.
void PlaceBeside(HWND hWnd, HWND owner) {
    RECT main, own;
    GetWindowRect(owner, &main);
    GetWindowRect(hWnd, &own);
    const int width = own.right - own.left;
    int x = main.right + 4;
    // With the main window from 400 to 800, a player 300 wide and a screen of 1024, 804 + 300 is
    // too far right, so x becomes 400 - 4 - 300 = 96.
    if (x + width > GetSystemMetrics(SM_CXSCREEN)) x = main.left - 4 - width;
    if (x < 0) x = 0;
    SetWindowPos(hWnd, nullptr, x, main.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

HWND FramePlayerWindow() {
    return playerWnd;
}

void PlayFramesCmd(HWND hDlg) {
    if (playerWnd) {
        SetForegroundWindow(playerWnd);
        return;
    }
    // WM_INITDIALOG is handled inside this call, so the first frame is drawn and the timer set
    // before playerWnd has its value.
    playerWnd = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_FRAME_PLAYER),
                                   hDlg, FRAME_PLAYER_Func, 0);
    if (!playerWnd) {
        MessageBoxA(hDlg, "The frame player could not be opened.", "Quillox Art Editor",
                    MB_OK | MB_ICONERROR);
        return;
    }
    PlaceBeside(playerWnd, hDlg);
    // Shown without activation, so the keyboard stays with the editor.
    ShowWindow(playerWnd, SW_SHOWNOACTIVATE);
}

INT_PTR CALLBACK FRAME_PLAYER_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            OnInit(hDlg);
            return TRUE;
        case WM_PAINT:
            Paint(hDlg);
            return FALSE;
        case WM_TIMER:
            if (wParam == kTick) OnTick(hDlg);
            return TRUE;
        case WM_COMMAND:
            OnCommand(hDlg, LOWORD(wParam));
            return TRUE;
        case WM_CLOSE:
            // A modeless dialog is closed with DestroyWindow; EndDialog is for modal ones.
            DestroyWindow(hDlg);
            return TRUE;
        case WM_DESTROY:
            KillTimer(hDlg, kTick);
            // Lets the next command open a new window instead of raising one that has gone.
            playerWnd = nullptr;
            return TRUE;
    }
    return FALSE;
}

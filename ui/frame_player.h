// The frame player window: a group's frames played beside the editor, not modal.
#pragma once
#include <windows.h>

#include <cstdint>

#include "edit/playback.h"

// View > Play frames...: a window beside the editor, owned by the main
// window and not modal, that plays the selected group's frames in the
// frame list's order. The frame in the editor is shown as it is there.
// A second command brings the open window to the front.
void PlayFramesCmd(HWND hDlg);
INT_PTR CALLBACK FRAME_PLAYER_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The open player window, or nullptr.
HWND FramePlayerWindow();

// What the player shows, for tests and the window's own texts.
struct PlayerState {
    int32_t group = -1;
    int32_t frame = 0;  // row of the frame list being shown
    int32_t count = 0;  // rows of the group
    int fps = kStartFps;
    int mag = kStartPlayMag;
    bool playing = true;
};
extern PlayerState player;

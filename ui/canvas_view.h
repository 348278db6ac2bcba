// The part of fbuf the canvas shows, and the wheel that scrolls it.
#pragma once
#include <windows.h>

#include <cstdint>

// What the canvas shows of fbuf, in pixels.
constexpr int kCanvasWidth = 245;
constexpr int kCanvasHeight = 206;

// The art pixel of fbuf at the canvas's top-left corner. It stays (0, 0)
// until the wheel scrolls the view, and never lets the canvas show more
// than fbuf holds.
extern int32_t viewx, viewy;

// Back to the top-left corner: another frame, group or ROM.
void ResetView();
// After a zoom: the same art pixel at the corner, as far as fbuf allows.
void ClampView();
// WM_MOUSEWHEEL scrolls up and down, or with Shift left and right;
// WM_MOUSEHWHEEL (tilt) left and right.
void WheelCanvas(HWND hDlg, WPARAM wParam, bool tilt);
// A wheel message whose cursor is over the canvas goes to the main window,
// whichever control has the focus (a list would scroll itself instead).
void RouteWheelToCanvas(HWND hMain, MSG& msg);

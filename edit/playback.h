// The frame player's state: which frame plays, how fast, and the next one.
#pragma once
// What the animation preview plays: the frames of one group in the frame
// list's order, one after another.
#include <cstdint>

#include "gfx/framebuffer.h"

constexpr int kSlowestFps = 1;
constexpr int kFastestFps = 30;
constexpr int kStartFps = 8;
constexpr int kSmallestPlayMag = 1;
constexpr int kLargestPlayMag = 3;
constexpr int kStartPlayMag = 2;

// Milliseconds from one frame to the next at fps frames a second.
int FrameInterval(int fps);
// The frame step frames on from frame, round the count frames of the group.
int32_t StepFrame(int32_t frame, int32_t count, int32_t step);
// The frame in the editor, held in edit at editMag, as the preview shows
// it: at mag, from the picture's top-left corner; the rest transparent.
void DrawEditedFrame(FrameBuffer& edit, int editMag, FrameBuffer& picture, int mag);

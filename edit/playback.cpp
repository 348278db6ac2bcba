// Stepping the frame player through a group's frames at its speed.
#include "edit/playback.h"

#include <algorithm>

int FrameInterval(int fps) {
    return 1000 / std::clamp(fps, kSlowestFps, kFastestFps);
}

int32_t StepFrame(int32_t frame, int32_t count, int32_t step) {
    if (count <= 0) return 0;
    const int32_t next = (frame + step) % count;
    return next < 0 ? next + count : next;
}

void DrawEditedFrame(FrameBuffer& edit, int editMag, FrameBuffer& picture, int mag) {
    picture.Clear();
    MagBuf(edit, editMag, picture, mag);
}

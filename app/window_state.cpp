// The window's program-wide state: the selected slot, the mouse and the three pixel buffers.
// Only the programs with the window link it.
#include "ui/canvas_state.h"

int32_t curCol = 0;

int32_t mousex = 0, mousey = 0, mousedown = 0;

FrameBuffer fbuf, showbuf, prevbuf;

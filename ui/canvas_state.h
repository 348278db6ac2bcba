// The window's pixel buffers, the selected slot and the mouse, shared by its dialogs.
#pragma once
#include <cstdint>

#include "gfx/framebuffer.h"

// The editing buffer, what the canvas shows and the 1:1 preview.
extern FrameBuffer fbuf, showbuf, prevbuf;

// The selected palette slot, 0..15.
extern int32_t curCol;

// The cursor over the canvas (or the bitmap import dialog's picture) and
// whether a button is held there.
extern int32_t mousex, mousey, mousedown;

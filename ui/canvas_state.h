#pragma once
#include <cstdint>

// The selected palette slot, 0..15.
extern int32_t curCol;

// The cursor over the canvas (or the bitmap import dialog's picture) and
// whether a button is held there.
extern int32_t mousex, mousey, mousedown;

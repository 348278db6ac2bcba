#pragma once
#include <cstdint>
#include <cstdio>

#include "gfx/framebuffer.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"

// Program-wide state shared by the ROM model, rendering and the window.
extern FILE* ROM;
extern int32_t rom_pos;
extern bool rom_open;

extern const int32_t pdata[80];
extern const int32_t paldata[80];

extern pointer pointers[80];
extern palette palettes[80];
extern art curArt;
extern int32_t curCol;
extern int32_t artMag;

extern int32_t mousex, mousey, mousedown;

extern FrameBuffer fbuf, showbuf, prevbuf;

constexpr uint32_t pcolor = 0xC8C8C8;
constexpr uint32_t defgrcol = 0x646464;

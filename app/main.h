// Every program-wide record in one include, for the files that use many of them.
#pragma once
#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"
#include "ui/canvas_state.h"

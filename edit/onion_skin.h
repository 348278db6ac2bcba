// The onion skin: the previous frame drawn faintly under the transparent pixels of a view.
#pragma once
// The previous frame of an animation shown faintly under the transparent
// pixels of the canvas, in what the canvas shows only.
#include <cstdint>

#include "gfx/framebuffer.h"

// Halfway from color to the transparent grey, channel by channel.
uint32_t FaintColor(uint32_t color);

// Each pixel of view inside part that is transparent (pcolor) takes the
// faint colour of the pixel of under at (left + x, top + y), where under
// has one that is not transparent.
void OverlayOnion(FrameBuffer& view, PixelRect part, const FrameBuffer& under, int64_t left,
                  int64_t top);

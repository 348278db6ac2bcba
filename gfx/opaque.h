// Which buffer pixels belong to the picture, and how far the picture reaches.
#pragma once
// What counts as a pixel of the picture in a buffer, and how far the
// picture reaches: the one rule the exports, the capture and the imports
// share.
#include <cstdint>

#include "gfx/framebuffer.h"
#include "rom/quillox_palette.h"

// A buffer pixel belongs to the picture unless it is pcolor or lies outside
// the buffer (GetPixel's -1).
inline bool IsOpaque(int32_t pixel) {
    return pixel >= 0 && static_cast<uint32_t>(pixel) != pcolor;
}

// The farthest column and row holding an opaque art pixel of buf read at
// magnification mag (each block by its top-left pixel); 0 and 0 when there
// is none.
struct OpaqueReach {
    int64_t maxX = 0;
    int64_t maxY = 0;
};
OpaqueReach FarthestOpaque(const FrameBuffer& buf, int mag);

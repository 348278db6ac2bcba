// How far the picture in a buffer reaches.
#include "gfx/opaque.h"

OpaqueReach FarthestOpaque(const FrameBuffer& buf, int mag) {
    OpaqueReach reach;
    // At mag 0 the loops would never end. Only block corners are read: at mag 4 an opaque pixel
    // (8, 4) gives maxX 2 and maxY 1, while (9, 4) isn't seen.
    if (mag < 1) return reach;
    for (int64_t y = 0; y * mag < buf.height; y++) {
        for (int64_t x = 0; x * mag < buf.width; x++) {
            if (!IsOpaque(buf.GetPixel(static_cast<int>(x * mag), static_cast<int>(y * mag)))) {
                continue;
            }
            if (x > reach.maxX) reach.maxX = x;
            if (y > reach.maxY) reach.maxY = y;
        }
    }
    return reach;
}

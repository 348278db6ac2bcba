// The line of art pixels between two mouse moves of a stroke.
#include "edit/stroke.h"

#include <cstdlib>

// Bresenham's walk: one step along the longer axis per pixel, and one along
// the shorter whenever the error passes half a pixel.
std::vector<ArtPoint> ArtLine(ArtPoint from, ArtPoint to) {
    const int64_t dx = std::llabs(int64_t{to.x} - from.x);
    const int64_t dy = -std::llabs(int64_t{to.y} - from.y);
    const int32_t sx = from.x < to.x ? 1 : -1;
    const int32_t sy = from.y < to.y ? 1 : -1;
    std::vector<ArtPoint> points;
    points.reserve(static_cast<size_t>(dx > -dy ? dx : -dy));
    int64_t error = dx + dy;
    ArtPoint p = from;
    while (!(p == to)) {
        const int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.y += sy;
        }
        points.push_back(p);
    }
    return points;
}

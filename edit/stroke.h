// The art pixels a stroke paints between two mouse moves.
#pragma once
#include <cstdint>
#include <vector>

struct ArtPoint {
    int32_t x = 0, y = 0;
};

inline bool operator==(ArtPoint a, ArtPoint b) {
    return a.x == b.x && a.y == b.y;
}

// The art pixels on the line from `from` to `to`, without `from` (painted
// by the move before) and ending with `to`: each once, each touching the one
// before at a side or a corner. Empty when the two are the same.
std::vector<ArtPoint> ArtLine(ArtPoint from, ArtPoint to);

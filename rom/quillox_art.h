#pragma once
#include <cstdint>

// One span of a frame: a horizontal run of palette indices on row y.
struct span {
    int16_t xStart;
    int16_t xEnd;  // one past the last pixel
    int16_t y;
    int16_t pixels[500];
};

// One decoded frame. Records 0..lastSpan of spans are in use.
struct art {
    int32_t offset;
    int16_t left;
    int16_t right;
    int16_t top;
    int16_t bottom;
    int16_t lastSpan;
    span spans[500];
};

void InitArt(art& a, int32_t offset);

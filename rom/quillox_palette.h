#pragma once
#include <cstdint>

// Slot 0 is the transparent slot, slots 1..96 come from the ROM.
struct palette {
    int32_t offset;
    int16_t colors[97];
};

void InitPalette(palette& p, int32_t offset);
uint32_t c32to256(int16_t romColor);
int16_t c256to32(uint32_t screenColor);
int32_t GetColorPalette(const palette& p, uint32_t screenColor);

// The palette record of a group, its reading and writing, and ROM and screen colours.
#pragma once
#include <cstdint>

#include "rom/io_result.h"

// Slot 0 is the transparent slot, slots 1..96 come from the ROM.
struct palette {
    int32_t offset;
    int16_t colors[97];
};

// The palettes of the 80 groups of the open ROM.
extern palette palettes[80];

// The transparent colour: a buffer pixel of this screen colour is no pixel.
constexpr uint32_t pcolor = 0xC8C8C8;

// The bytes of a palette that WritePalette stores: slots 1..15.
constexpr int32_t kPaletteStoredBytes = 30;

// Reads slots 1..96 at offset; slot 0 becomes pcolor as a ROM colour.
void InitPalette(palette& p, int32_t offset);
// Writes slots 1..15 at p.offset and flushes them; failed when any byte
// did not reach the file.
IoResult WritePalette(palette& p);

// ROM colour (red bits 0-4, green 5-9, blue 10-14) to screen colour 0x00BBGGRR.
uint32_t c32to256(int16_t romColor);
// Screen colour to ROM colour, each component scaled by 31/255 and rounded up.
int16_t c256to32(uint32_t screenColor);
// The lowest slot 0..15 holding the ROM colour of screenColor, or 0.
int32_t GetColorPalette(const palette& p, uint32_t screenColor);

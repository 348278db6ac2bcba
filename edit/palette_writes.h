// What a session wrote to the ROM's palettes, so every sharer and every undo stays in step.
#pragma once
#include <cstdint>
#include <vector>

#include "rom/quillox_palette.h"

// What a session wrote to the palettes of the ROM. Palettes share bytes of
// the ROM (groups 16 to 79 all read theirs at 0x55F0, and a palette of 96
// slots reaches into the next ones), so every palette that the written
// bytes reach takes them; and an undo or redo of a palette change rewrites
// a palette the session has written whenever the editor's colours no
// longer match the ROM's.

struct WrittenPalette {
    int32_t offset;
    // Whether colors are what the file holds: a write that failed may have
    // left any part of it.
    bool known;
    int16_t colors[16];  // slots 1..15 as written; slot 0 is never stored
};

struct PaletteWrites {
    std::vector<WrittenPalette> written;
};

// After the write of palettes[group]: whole when every byte reached the
// file. A whole write gives its bytes to the slots 1..96 of every other
// palette that holds them (slots 1..15 of the groups of the same offset).
void NotePaletteWritten(PaletteWrites& writes, palette (&pals)[80], int32_t group, bool whole);
// Whether the session wrote the palette's offset and the ROM may now hold
// other slots 1..15 than pal.
bool DiffersFromWritten(const PaletteWrites& writes, const palette& pal);

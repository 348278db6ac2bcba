// The palettes written in a session: giving written bytes to every palette they reach.
#include "edit/palette_writes.h"

#include <algorithm>

#include "rom/misc_funcs.h"

namespace {

// Keeps one record per palette offset of what was last written there, and carries written bytes
// into the other palettes in memory that overlap them. NotePaletteWritten updates both after a
// write; DiffersFromWritten later compares a palette with its record.
WrittenPalette* Find(PaletteWrites& writes, int32_t offset) {
    for (WrittenPalette& w : writes.written) {
        if (w.offset == offset) return &w;
    }
    return nullptr;
}

}  // namespace

void NotePaletteWritten(PaletteWrites& writes, palette (&pals)[80], int32_t group, bool whole) {
    const palette& from = pals[group];
    WrittenPalette* w = Find(writes, from.offset);
    if (w == nullptr) {
        writes.written.push_back({from.offset, false, {}});
        w = &writes.written.back();
    }
    // After a failed write the old colours stay in the record but no longer count:
    // DiffersFromWritten then answers true whatever the palette holds.
    w->known = whole;
    if (!whole) return;
    std::copy(from.colors + 1, from.colors + 16, w->colors + 1);
    unsigned char bytes[kPaletteStoredBytes];
    for (int slot = 1; slot <= 15; slot++) PutBE16(bytes + 2 * (slot - 1), from.colors[slot]);
    const int64_t start = from.offset, end = start + kPaletteStoredBytes;
    for (palette& other : pals) {
        if (&other == &from) continue;
        for (int slot = 1; slot < 97; slot++) {
            // Slot 1 sits at the offset itself, so slot 17 of a palette starting 32 bytes earlier
            // shares the written slot 1.
            const int64_t at = int64_t{other.offset} + 2 * (slot - 1);
            if (at + 2 <= start || at >= end) continue;
            unsigned char word[2];
            PutBE16(word, other.colors[slot]);
            for (int i = 0; i < 2; i++) {
                // Offsets may differ by an odd number: a slot at start - 1 takes only its low byte
                // from bytes[0].
                if (at + i >= start && at + i < end) word[i] = bytes[at + i - start];
            }
            other.colors[slot] = static_cast<int16_t>(GetBE16(word));
        }
    }
}

bool DiffersFromWritten(const PaletteWrites& writes, const palette& pal) {
    for (const WrittenPalette& w : writes.written) {
        if (w.offset != pal.offset) continue;
        return !w.known || !std::equal(pal.colors + 1, pal.colors + 16, w.colors + 1);
    }
    return false;
}

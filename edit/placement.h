// The range check before a frame is written: what it would overwrite and how far it grows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "edit/rom_map.h"

// The range check before a frame is written: what the bytes it would take
// overwrite, and how far it would grow the file.

// A file may grow by this much from one save without a question.
constexpr int64_t kQuietGrowth = 1 << 20;

struct Placement {
    std::vector<RomPart> hits;  // what the frame would overwrite, in file order
    int64_t fromLength = 0;     // the file's length before the write
    int64_t toLength = 0;       // and after it
    // Written over its own place, the bytes the frame takes beyond what is
    // stored there now: they overwrite whatever follows, known or not.
    int64_t spill = 0;
};

// For size bytes written at offset into a file of fileLength bytes by the
// frame that `own` lists (its own bytes are no hit). readFrom is where that
// frame was read from (-1: not known): written back there it spills past
// the frame stored there even when its entry has since been pointed
// elsewhere.
Placement CheckPlacement(const RomMap& map, int64_t offset, int64_t size, RomPartRef own,
                         int64_t fileLength, int64_t readFrom = -1);
// Whether the write grows the file by more than kQuietGrowth.
bool GrowsTooMuch(const Placement& placement);

// "Saving the art at X overwrites <hits>. Save it there anyway?"
std::string OverwriteQuestion(int64_t offset, const std::vector<RomPart>& hits);
// "Saving the art at X grows the ROM from N to M bytes. Save it there anyway?"
std::string GrowthQuestion(int64_t offset, const Placement& placement);
// Before a table entry is pointed at offset in a file of fileLength bytes:
// "Pointing the frame at X points past the end of the ROM, which is N bytes
// long. Point it there anyway?" (or "before the start of the ROM"), or
// "... points into <the header, a pointer table or a palette>. Point it
// there anyway?"; empty when the offset lies in the file and in none of
// them.
std::string RepointQuestion(const RomMap& map, int64_t offset, int64_t fileLength);
// An offset as the frame list shows it: upper-case hexadecimal, at least
// six digits.
std::string OffsetText(int64_t offset);

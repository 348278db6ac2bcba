// The map of what the editor knows lies where in the ROM, and what a range of bytes hits.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"

// What the editor knows lies where in the ROM: the header, the pointer
// tables through their end word, the stored slots of the palettes, and the
// stored bytes of every frame a table lists. A save, an import or a check
// asks it what a range of bytes would overwrite.

constexpr int32_t kRomHeaderBytes = 0x200;

enum class RomPartKind { Header, PointerTable, Palette, Frame };

// Who names a part: a group, and for a frame the entry of that group's
// table that points at it (-1 for tables and palettes).
struct RomPartRef {
    int32_t group;
    int32_t entry;
};

// One run of bytes. Tables, palettes and frames that several groups or
// entries share are one part, named by every one of them, the lowest
// group (and entry) first.
struct RomPart {
    RomPartKind kind;
    int64_t start;
    int64_t length;
    std::vector<RomPartRef> refs;
};

// The parts in file order (by start, then kind).
struct RomMap {
    std::vector<RomPart> parts;
};

// How many rows of a table the window lists: entry 0 always, then each
// entry up to the one whose next entry is 0, at most all 500.
int32_t ListedEntryCount(const pointer& table);

// Whether listed entry `entry` of the table names a frame. Every listed
// entry does, offset 0 too, except an entry 0 that is 0 because the table
// in the open ROM holds no entry: an end word first, or no table there.
bool NamesFrame(const pointer& table, int32_t entry);

// Whether an entry's offset lies in a file of length bytes. Offset 0 is
// one like any other: an entry that points there reads the header as a
// frame.
bool FrameOffsetInFile(int64_t offset, int64_t length);

// Builds the map from the tables and palettes as read, measuring every
// listed frame in the open ROM. Entries that name no frame and offsets
// below 0 are left out, and a frame wholly beyond the end of the file has
// no bytes.
void BuildRomMap(RomMap& map, const pointer (&tables)[80], const palette (&palettes)[80]);

// The parts that writing length bytes at offset would overwrite, in file
// order, leaving out the frame that `own` lists (the frame being saved).
// Pass own = {-1, -1} to leave nothing out.
std::vector<RomPart> PartsHit(const RomMap& map, int64_t offset, int64_t length, RomPartRef own);

// "the ROM header", "the pointer table of group 3", "the palette of group 0",
// "frame 2 of group 5" (decimal numbers, the first group naming the part).
std::string DescribePart(const RomPart& part);
// The first part, followed by ", and K more" when there are others.
std::string DescribeHits(const std::vector<RomPart>& hits);

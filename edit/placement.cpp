// The range check of a frame's write, and the questions it asks in the window's words.
#include "edit/placement.h"

#include "rom/misc_funcs.h"
#include "rom/quillox_art.h"

namespace {

// The length of the frame `own` lists at offset, as the map measured it;
// -1 when the map knows no such frame there.
int64_t OwnStoredLength(const RomMap& map, int64_t offset, RomPartRef own) {
    for (const RomPart& part : map.parts) {
        if (part.kind != RomPartKind::Frame || part.start != offset) continue;
        for (const RomPartRef& ref : part.refs) {
            if (ref.group == own.group && ref.entry == own.entry) return part.length;
        }
    }
    return -1;
}

}  // namespace

Placement CheckPlacement(const RomMap& map, int64_t offset, int64_t size, RomPartRef own,
                         int64_t fileLength, int64_t readFrom) {
    Placement p;
    p.hits = PartsHit(map, offset, size, own);
    p.fromLength = fileLength;
    p.toLength = offset + size > fileLength ? offset + size : fileLength;
    int64_t stored = OwnStoredLength(map, offset, own);
    if (stored < 0 && offset == readFrom && offset <= INT32_MAX) {
        stored = ReadArtLength(static_cast<int32_t>(offset));
    }
    if (stored >= 0 && size > stored) p.spill = size - stored;
    return p;
}

bool GrowsTooMuch(const Placement& placement) {
    return placement.toLength - placement.fromLength > kQuietGrowth;
}

std::string OffsetText(int64_t offset) {
    return HexText(offset, 6, "");
}

std::string OverwriteQuestion(int64_t offset, const std::vector<RomPart>& hits) {
    return "Saving the art at " + OffsetText(offset) + " overwrites " + DescribeHits(hits) +
           ". Save it there anyway?";
}

std::string RepointQuestion(const RomMap& map, int64_t offset, int64_t fileLength) {
    // A negative entry reads as the frame list shows it, in 32 bits.
    const int64_t shown = offset < 0 ? offset & 0xFFFFFFFF : offset;
    const std::string lead = "Pointing the frame at " + OffsetText(shown) + " points ";
    const std::string ask = ". Point it there anyway?";
    if (offset < 0) return lead + "before the start of the ROM" + ask;
    if (offset >= fileLength) {
        return lead + "past the end of the ROM, which is " + std::to_string(fileLength) +
               " bytes long" + ask;
    }
    for (const RomPart& part : PartsHit(map, offset, 1, {-1, -1})) {
        if (part.kind != RomPartKind::Frame) return lead + "into " + DescribePart(part) + ask;
    }
    return std::string();
}

std::string GrowthQuestion(int64_t offset, const Placement& placement) {
    return "Saving the art at " + OffsetText(offset) + " grows the ROM from " +
           std::to_string(placement.fromLength) + " to " + std::to_string(placement.toLength) +
           " bytes. Save it there anyway?";
}

// The range check of a frame's write, and the questions it asks in the window's words.
#include "edit/placement.h"

#include "rom/misc_funcs.h"

Placement CheckPlacement(const RomMap& map, int64_t offset, int64_t size, RomPartRef own,
                         int64_t fileLength) {
    Placement p;
    p.hits = PartsHit(map, offset, size, own);
    p.fromLength = fileLength;
    p.toLength = offset + size > fileLength ? offset + size : fileLength;
    for (const RomPart& part : map.parts) {
        if (part.kind != RomPartKind::Frame || part.start != offset) continue;
        for (const RomPartRef& ref : part.refs) {
            if (ref.group == own.group && ref.entry == own.entry && size > part.length)
                p.spill = size - part.length;
        }
    }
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

std::string GrowthQuestion(int64_t offset, const Placement& placement) {
    return "Saving the art at " + OffsetText(offset) + " grows the ROM from " +
           std::to_string(placement.fromLength) + " to " + std::to_string(placement.toLength) +
           " bytes. Save it there anyway?";
}

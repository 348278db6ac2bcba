// Building the map of the ROM's known parts, and finding and naming the parts a write hits.
#include "edit/rom_map.h"

#include <algorithm>
#include <map>
#include <utility>

#include "rom/misc_funcs.h"
#include "rom/quillox_art.h"
#include "rom/rom_file.h"

namespace {

// Parts keyed by kind and start, so shared ones are made once.
using PartIndex = std::map<std::pair<int64_t, int>, RomPart>;

// The key puts start before kind, so walking the index gives file order. For a key already present
// only the ref is added: the first length stands, and refs keep the order of the calls.
void AddPart(PartIndex& index, RomPartKind kind, int64_t start, int64_t length, RomPartRef ref) {
    if (length <= 0) return;
    auto key = std::make_pair(start, static_cast<int>(kind));
    auto found = index.find(key);
    if (found == index.end()) {
        index.emplace(key, RomPart{kind, start, length, {ref}});
        return;
    }
    found->second.refs.push_back(ref);
}

bool Names(const RomPart& part, RomPartRef ref) {
    for (const RomPartRef& r : part.refs) {
        if (r.group == ref.group && r.entry == ref.entry) return true;
    }
    return false;
}

}  // namespace

// Entry 0 is never tested. Entries 0x400, 0x800, 0 give 2, since the entry after index 1 is 0. The
// last index read is 499.
int32_t ListedEntryCount(const pointer& table) {
    for (int32_t j = 0; j + 1 < 500; j++) {
        if (table.entries[j + 1] == 0) return j + 1;
    }
    return 500;
}

// Only an entry 0 holding 0 is ambiguous, and just that case reads the open ROM, moving its
// position: a stored word equal to kRomBase is a real pointer to offset 0.
bool NamesFrame(const pointer& table, int32_t entry) {
    if (entry != 0 || table.entries[0] != 0) return true;
    unsigned char word[4];
    if (!RomSeek(table.address) || RomRead(word, 4) != 4) return false;
    return static_cast<int32_t>(GetBE32(word)) == kRomBase;
}

bool FrameOffsetInFile(int64_t offset, int64_t length) {
    return offset >= 0 && offset < length;
}

void BuildRomMap(RomMap& map, const pointer (&tables)[80], const palette (&palettes)[80]) {
    PartIndex index;
    // The header belongs to no group, hence the -1 pair.
    AddPart(index, RomPartKind::Header, 0, kRomHeaderBytes, {-1, -1});
    for (int32_t g = 0; g < 80; g++) {
        const pointer& table = tables[g];
        AddPart(index, RomPartKind::PointerTable, table.address,
                ReadPointerTableLength(table.address), {g, -1});
        AddPart(index, RomPartKind::Palette, palettes[g].offset, kPaletteStoredBytes, {g, -1});
    }
    // A frame named by several entries is measured once.
    std::map<int32_t, int32_t> lengths;
    for (int32_t g = 0; g < 80; g++) {
        const pointer& table = tables[g];
        const int32_t rows = ListedEntryCount(table);
        for (int32_t e = 0; e < rows; e++) {
            const int32_t at = table.entries[e];
            // Negative offsets are dropped before anything is read for them.
            if (at < 0 || !NamesFrame(table, e)) continue;
            auto known = lengths.find(at);
            if (known == lengths.end()) known = lengths.emplace(at, ReadArtLength(at)).first;
            AddPart(index, RomPartKind::Frame, at, known->second, {g, e});
        }
    }
    map.parts.clear();
    map.parts.reserve(index.size());
    // The index is already sorted by start; PartsHit and CheckOverlaps stop early on the strength
    // of that order.
    for (auto& entry : index) map.parts.push_back(std::move(entry.second));
}

std::vector<RomPart> PartsHit(const RomMap& map, int64_t offset, int64_t length, RomPartRef own) {
    std::vector<RomPart> hits;
    if (length <= 0) return hits;
    // Ranges are half-open: 0x100 bytes at 0x1000 end at 0x1100, so a part starting at 0x1100 is
    // not hit, nor is one ending at 0x1000.
    const int64_t end = offset + length;
    for (const RomPart& part : map.parts) {
        if (part.start >= end) break;
        // Skips rather than stops, because a later part may still reach into the range.
        if (part.start + part.length <= offset) continue;
        // A frame shared by several entries is left out when own is any of them. Tables, palettes
        // and the header are hits whatever own says.
        if (part.kind == RomPartKind::Frame && Names(part, own)) continue;
        hits.push_back(part);
    }
    return hits;
}

std::string DescribePart(const RomPart& part) {
    // Needs at least one ref, which AddPart gives every part it makes.
    const RomPartRef& first = part.refs.front();
    const std::string group = std::to_string(first.group);
    switch (part.kind) {
        case RomPartKind::Header:
            return "the ROM header";
        case RomPartKind::PointerTable:
            return "the pointer table of group " + group;
        case RomPartKind::Palette:
            return "the palette of group " + group;
        case RomPartKind::Frame:
            break;
    }
    return "frame " + std::to_string(first.entry) + " of group " + group;
}

std::string DescribeHits(const std::vector<RomPart>& hits) {
    if (hits.empty()) return std::string();
    std::string text = DescribePart(hits.front());
    // Three hits read as the first one and ", and 2 more".
    if (hits.size() > 1) text += ", and " + std::to_string(hits.size() - 1) + " more";
    return text;
}

// The checks of the open ROM's tables and frames: within the file, readable, not overlapping.
#include "edit/rom_verify.h"

#include <cstdint>
#include <set>

#include "edit/placement.h"
#include "edit/rom_map.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"

namespace {

// The end shown is the last byte, not the one after it: 0x10 bytes at 0x200 read 000200..00020F.
// The length must be above 0.
std::string Span(int64_t start, int64_t length) {
    return OffsetText(start) + ".." + OffsetText(start + length - 1);
}

std::string Capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

void CheckTables(int64_t length, std::vector<std::string>& problems) {
    std::set<int32_t> seen;
    for (int32_t g = 0; g < 80; g++) {
        int32_t at = pointers[g].address;
        // A table that several groups share is checked once and reported under the lowest group.
        if (!seen.insert(at).second) continue;
        std::string who =
            "The pointer table of group " + std::to_string(g) + " at " + OffsetText(at);
        int32_t bytes = ReadPointerTableLength(at);
        // In a file of 0x1000 bytes, a table at 0xFFE counts as outside, since not even its first
        // four bytes fit.
        if (at + 4 > length) {
            problems.push_back(who + " lies outside the file");
        } else if (at + bytes > length) {
            problems.push_back(who + " runs past the end of the file without an end word");
        }
    }
}

// Whether the bytes at offset read as a frame that ends with its end mark
// inside the file and within the record's spans.
std::string FrameReadProblem(int32_t offset, int64_t length) {
    if (!FrameOffsetInFile(offset, length) || offset + 8 > length) return "lies outside the file";
    ArtEnding ending = ArtEnding::kFileEnd;
    const int64_t read = ReadArtLength(offset, &ending);
    if (ending == ArtEnding::kEndMark) return "";
    // Cut off by the span limit with two more bytes in the file, where the
    // end mark should have been.
    if (ending == ArtEnding::kSpanLimit && offset + read + 2 <= length) {
        return "has more than " + std::to_string(kMaxSpans) + " spans";
    }
    return "runs past the end of the file without its end mark";
}

void CheckFrames(int64_t length, std::vector<std::string>& problems) {
    std::set<int32_t> seen;
    for (int32_t g = 0; g < 80; g++) {
        int32_t rows = ListedEntryCount(pointers[g]);
        for (int32_t e = 0; e < rows; e++) {
            int32_t at = pointers[g].entries[e];
            if (!NamesFrame(pointers[g], e) || !seen.insert(at).second) continue;
            std::string problem = FrameReadProblem(at, length);
            if (problem.empty()) continue;
            problems.push_back("Frame " + std::to_string(e) + " of group " + std::to_string(g) +
                               " at " + OffsetText(static_cast<uint32_t>(at)) + " " + problem);
        }
    }
}

// Frames against every other part: parts are in file order, so each frame
// is compared with the parts that start before it ends.
void CheckOverlaps(const RomMap& map, std::vector<std::string>& problems) {
    const std::vector<RomPart>& parts = map.parts;
    for (size_t i = 0; i < parts.size(); i++) {
        for (size_t j = i + 1; j < parts.size(); j++) {
            const RomPart& a = parts[i];
            const RomPart& b = parts[j];
            if (b.start >= a.start + a.length) break;
            // One side being a frame is enough, so a frame that starts inside the header is found
            // with the header as a. Overlaps between tables, palettes and the header alone are not
            // reported.
            if (a.kind != RomPartKind::Frame && b.kind != RomPartKind::Frame) continue;
            problems.push_back(Capitalised(DescribePart(a)) + " (" + Span(a.start, a.length) +
                               ") overlaps " + DescribePart(b) + " (" + Span(b.start, b.length) +
                               ")");
        }
    }
}

}  // namespace

std::vector<std::string> VerifyRom() {
    std::vector<std::string> problems;
    int64_t length = lof();
    CheckTables(length, problems);
    CheckFrames(length, problems);
    RomMap map;
    BuildRomMap(map, pointers, palettes);
    CheckOverlaps(map, problems);
    return problems;
}

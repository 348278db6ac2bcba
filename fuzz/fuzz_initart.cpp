// Fuzz target of the frame reader and writer: the save round trip.
// The save round trip over arbitrary frame bytes: InitArt, the storability
// check and WriteArt of the record as read, then ArtToBuf, BufToArt and the
// same save of the captured record. Whatever WriteArt stores must read back
// as the record it left, and no byte outside the frame may change.
//
// Input: magnification, where to save (end of file, a typed position or the
// frame's own offset), a 16-bit position, palette slots 1..15 as big-endian
// words, then the bytes of the ROM image, whose frame starts at offset 0.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/main.h"
#include "fuzz/harness.h"
#include "gfx/art-buf.h"
#include "rom/misc_funcs.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"

namespace {

std::string romPath;

int64_t StoredSize(const art& a) {
    int64_t size = 8 + 2;
    for (int s = 0; s <= a.lastSpan; s++) size += 4 + (a.spans[s].xEnd - a.spans[s].xStart);
    return size;
}

bool SameSpan(const span& x, const span& y) {
    if (x.xStart != y.xStart || x.xEnd != y.xEnd || x.y != y.y) return false;
    for (int k = 0; k < x.xEnd - x.xStart; k++)
        if (x.pixels[k] != y.pixels[k]) return false;
    return true;
}

// The reader stops at a pair of zero bytes after a span, so an empty last
// span may be dropped; every span that holds pixels must come back.
void CheckReadsBack(const art& written, int32_t at) {
    static art back;
    InitArt(back, at);
    FUZZ_CHECK(back.offset == at);
    FUZZ_CHECK(back.left == written.left && back.right == written.right);
    FUZZ_CHECK(back.top == written.top && back.bottom == written.bottom);
    FUZZ_CHECK(back.lastSpan <= written.lastSpan);
    for (int s = 0; s <= back.lastSpan; s++) FUZZ_CHECK(SameSpan(back.spans[s], written.spans[s]));
    for (int s = back.lastSpan + 1; s <= written.lastSpan; s++)
        FUZZ_CHECK(written.spans[s].xEnd == written.spans[s].xStart);
}

void CheckOnlyFrameChanged(const std::string& before, const std::string& after, int64_t at,
                           int64_t size) {
    FUZZ_CHECK(static_cast<int64_t>(after.size()) ==
               std::max<int64_t>(static_cast<int64_t>(before.size()), at + size));
    for (int64_t i = 0; i < static_cast<int64_t>(after.size()); i++) {
        if (i >= at && i < at + size) continue;
        char old = i < static_cast<int64_t>(before.size()) ? before[i] : 0;
        FUZZ_CHECK(after[i] == old);
    }
}

void SaveAndCheck(art& a, int32_t target) {
    static art copy;
    std::memcpy(&copy, &a, sizeof a);
    std::string before = ReadFileBytes(romPath, SIZE_MAX);
    const char* problem = CheckArtStorable(a);
    bool saved = WriteArt(a, target).ok;
    std::string after = ReadFileBytes(romPath, SIZE_MAX);
    if (problem != nullptr) {
        FUZZ_CHECK(!saved);
        FUZZ_CHECK(after == before);
        FUZZ_CHECK(std::memcmp(&copy, &a, sizeof a) == 0);
        return;
    }
    FUZZ_CHECK(saved);
    int32_t at = target == -1 ? a.offset : target;
    FUZZ_CHECK(a.offset == copy.offset);
    CheckOnlyFrameChanged(before, after, at, StoredSize(a));
    CheckReadsBack(a, at);
}

int32_t Target(uint8_t where, int32_t position) {
    switch (where % 3) {
        case 0:
            return lof();
        case 1:
            return position;
        default:
            return -1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Wide enough for runs of more than 500 samples, low enough to be quick.
    static FrameBuffer buf;
    if (buf.data == nullptr) buf.Init(520, 64);
    FuzzInput in{data, size};
    artMag = 1 + in.Byte() % 8;
    uint8_t where = in.Byte();
    int32_t position = in.Int16() & 0xFFFF;
    int16_t colors[16];
    for (int k = 1; k < 16; k++) colors[k] = static_cast<int16_t>(in.Int16());

    romPath = WriteInputFile("rom", in.data, in.size);
    FUZZ_CHECK(OpenRom(romPath.c_str()));
    palette& pal = palettes[0];
    for (int k = 1; k < 16; k++) pal.colors[k] = colors[k];

    static art a;
    InitArt(a, 0);
    SaveAndCheck(a, Target(where, position));

    InitArt(a, 0);
    ArtToBuf(a, pal, buf);
    static art before;
    std::memcpy(&before, &a, sizeof a);
    if (!BufToArt(a, pal, buf)) {
        FUZZ_CHECK(std::memcmp(&before, &a, sizeof a) == 0);
        return 0;
    }
    SaveAndCheck(a, Target(where >> 2, position));
    return 0;
}

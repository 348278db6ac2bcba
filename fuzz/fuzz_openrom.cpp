// Fuzz target of opening a ROM image.
// OpenRom over an arbitrary image: all 80 pointer tables, all 80 palettes
// and frame 0 of group 0, then frame 0 drawn into the editing buffer.
//
// Input: three bytes of image length (big-endian, at most 4 MiB), then
// patches of [where][delta, 2 bytes][length][bytes]; where picks the base
// (file start, a group's pointer table or its palette), so the fuzzer
// reaches the tables of a full-sized image without writing megabytes.
#include <cstdint>
#include <cstring>
#include <string>

#include "app/main.h"
#include "fuzz/checks.h"
#include "fuzz/harness.h"
#include "gfx/art-buf.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"

namespace {

constexpr long kMaxImage = 4 << 20;

long PatchBase(uint8_t where) {
    int group = (where >> 2) % 80;
    switch (where & 3) {
        case 1:
            return pdata[group];
        case 2:
            return paldata[group];
        case 3:
            return pdata[group] + 0x100;
        default:
            return 0;
    }
}

std::string BuildImage(FuzzInput in) {
    long length = ((long{in.Byte()} << 16) | (long{in.Byte()} << 8) | in.Byte()) % (kMaxImage + 1);
    std::string path = MakeSparseFile("rom", length);
    while (in.size >= 4) {
        long offset = PatchBase(in.Byte());
        offset += (long{in.Byte()} << 8) | in.Byte();
        size_t n = in.Byte();
        if (n > in.size) n = in.size;
        PatchInputFile(path, offset, in.data, n);
        in.data += n;
        in.size -= n;
    }
    return path;
}

void CheckTables(const std::string& image) {
    for (int i = 0; i < 80; i++) {
        FUZZ_CHECK(pointers[i].address == pdata[i]);
        for (int k = kMaxTableEntries; k < 500; k++) FUZZ_CHECK(pointers[i].entries[k] == 0);
        const palette& pal = palettes[i];
        FUZZ_CHECK(pal.offset == paldata[i]);
        FUZZ_CHECK(pal.colors[0] == c256to32(pcolor));
        // Slots hold the file's big-endian words, bytes behind its end as 0.
        auto byteAt = [&](size_t at) { return at < image.size() ? uint8_t(image[at]) : 0; };
        for (int k = 1; k <= 96; k++) {
            size_t at = static_cast<size_t>(pal.offset) + 2 * (k - 1);
            auto word = static_cast<int16_t>((byteAt(at) << 8) | byteAt(at + 1));
            FUZZ_CHECK(pal.colors[k] == word);
        }
    }
}

void CheckFrame(const art& a) {
    FUZZ_CHECK(a.offset == pointers[0].entries[0]);
    FUZZ_CHECK(a.lastSpan >= 0 && a.lastSpan < kMaxSpans);
    for (int s = 0; s <= a.lastSpan; s++) {
        // Bytes read as -127..128, so no span read from a file is longer.
        FUZZ_CHECK(a.spans[s].xEnd - a.spans[s].xStart <= 255);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = BuildImage(FuzzInput{data, size});
    FUZZ_CHECK(OpenRom(path.c_str()));
    FUZZ_CHECK(rom_open);
    CheckTables(ReadFileBytes(path, 0x5800));
    CheckFrame(curArt);
    artMag = 1 + size % 8;
    ArtToBuf(curArt, palettes[0], Canvas());
    return 0;
}

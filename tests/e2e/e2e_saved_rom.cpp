// The end-to-end run's check of the saved ROM, with a frame reader of its own.
#include "e2e/e2e_saved_rom.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "app/main.h"
#include "e2e/e2e_fixture.h"
#include "e2e/e2e_pictures.h"
#include "support/byte_order.h"
#include "support/files.h"

namespace {

// An independent reader of the frame format: pixels by (x, y); `end` is
// the offset behind the end mark (0 when there is none).
std::map<std::pair<int, int>, int> DecodeFrame(const std::vector<uint8_t>& rom, size_t at,
                                               int& left, int& top, size_t& end) {
    std::map<std::pair<int, int>, int> pixels;
    auto coord = [](uint8_t b) { return b <= 128 ? int(b) : int(b) - 256; };
    end = 0;
    if (at + 10 > rom.size()) return pixels;
    left = int16_t(BE16(rom, at));
    top = int8_t(rom[at + 4]);
    size_t p = at + 8;
    for (bool first = true; p + 2 <= rom.size(); first = false) {
        if (!first && rom[p] == 0 && rom[p + 1] == 0) {
            end = p + 2;
            break;
        }
        if (p + 4 > rom.size()) break;
        int xs = coord(rom[p]), xe = coord(rom[p + 1]), y = int8_t(rom[p + 2]);
        p += 4;
        for (int x = xs; x < xe && p < rom.size(); ++x, ++p) {
            if (rom[p] != 0) pixels[{x, y}] = coord(rom[p]);
        }
        if (first && xs == 0 && xe == 0) break;
    }
    return pixels;
}

// A frame as it should be stored: the picture of `index` with its top-left
// pixel at (left, top).
struct Sprite {
    int left, top, width, height;
    int (*index)(int, int);
};

// The stroked frame keeps the fixture's place. The imported picture keeps
// the place the canvas showed it at: drawn from the canvas's corner, which
// shows the fixture frame's art pixel (0, 0), it grows to the right and
// downwards.
constexpr Sprite kStrokedSprite = {0, 0, kWidth, kHeight, StrokedIndex};
constexpr Sprite kImportedSprite = {0, 0, kPaintedWidth, kPaintedHeight, ImportedIndex};

// Checks the frame at `at`; `end` is the offset behind it (0 when it has
// none).
int CheckFrame(const std::vector<uint8_t>& rom, size_t at, const Sprite& sprite, const char* what,
               size_t& end) {
    int left = 99, top = 99, failures = 0;
    auto pixels = DecodeFrame(rom, at, left, top, end);
    if (left != sprite.left || top != sprite.top) {
        std::printf("%s starts at (%d, %d), expected (%d, %d)\n", what, left, top, sprite.left,
                    sprite.top);
        failures++;
    }
    std::map<std::pair<int, int>, int> want;
    for (int y = 0; y < sprite.height; ++y) {
        for (int x = 0; x < sprite.width; ++x) {
            want[{sprite.left + x, sprite.top + y}] = sprite.index(x, y);
        }
    }
    if (pixels != want) {
        std::printf("%s has %zu pixels that differ from the %zu expected:\n", what, pixels.size(),
                    want.size());
        for (auto& [xy, v] : pixels) {
            auto w = want.find(xy);
            if (w == want.end() || w->second != v)
                std::printf("  (%d, %d) = %d\n", xy.first, xy.second, v);
        }
        failures++;
    }
    if (end == 0) {
        std::printf("%s has no end mark\n", what);
        failures++;
    }
    return failures;
}

// The fixture's own bytes stay as made, but for the fields the run changes:
// group 1's entry 0, its palette's slots 1..15, the checksum and the end
// address.
int CheckUntouched(const std::vector<uint8_t>& rom) {
    const RomImage fixture = Fixture();
    const std::pair<size_t, size_t> changed[] = {
        {pdata[kGroup], 4}, {paldata[kGroup], 30}, {0x18E, 2}, {0x1A4, 4}};
    int failures = 0;
    for (size_t i = 0; i < kImageSize; ++i) {
        bool mayChange = false;
        for (auto& [at, count] : changed) mayChange |= i >= at && i < at + count;
        if (mayChange || rom[i] == fixture.bytes[i]) continue;
        if (failures++ < 10)
            std::printf("byte %06zX is %02X, expected %02X\n", i, rom[i], fixture.bytes[i]);
    }
    return failures;
}

// Behind a frame's end as the reader sees it, a saved frame may carry an
// empty last span; only zero bytes may stand up to `next`.
int CheckTail(const std::vector<uint8_t>& rom, size_t end, size_t next, const char* what) {
    if (end == 0) return 0;
    if (end > next) {
        std::printf("%s ends at %06zX, past %06zX\n", what, end, next);
        return 1;
    }
    for (size_t i = end; i < next; ++i) {
        if (rom[i] == 0) continue;
        std::printf("%s is followed by byte %02X at %06zX\n", what, rom[i], i);
        return 1;
    }
    return 0;
}

}  // namespace

int Rom(const char* path, size_t firstEnd) {
    std::vector<uint8_t> rom = ReadBytes(path);
    int failures = 0;
    if (firstEnd <= kImageSize || rom.size() <= firstEnd) {
        std::printf("the ROM grew from %zu to %zu and then %zu bytes\n", kImageSize, firstEnd,
                    rom.size());
        return Failures(1);
    }
    failures += CheckUntouched(rom);
    // The first save put the stroked frame at the old end of the file, the
    // second the imported one behind it, and the group's entry points there.
    size_t end = 0;
    failures += CheckFrame(rom, kImageSize, kStrokedSprite, "the stroked frame", end);
    failures += CheckTail(rom, end, firstEnd, "the stroked frame");
    failures += CheckFrame(rom, firstEnd, kImportedSprite, "the imported frame", end);
    failures += CheckTail(rom, end, rom.size(), "the imported frame");
    uint32_t entry = BE32(rom, pdata[kGroup]);
    if (entry != firstEnd + kBase) {
        std::printf("entry 0 of group %d is %08X, expected %08zX\n", kGroup, entry,
                    firstEnd + kBase);
        failures++;
    }
    // "Write palette to actual ROM?" was answered Yes.
    for (int slot = 1; slot < 16; ++slot) {
        uint16_t got = BE16(rom, paldata[kGroup] + 2 * (slot - 1));
        if (got == kImportedSlots[slot]) continue;
        std::printf("palette slot %d is %04X, expected %04X\n", slot, got, kImportedSlots[slot]);
        failures++;
    }
    // The exit check repaired the header.
    const uint16_t sum = WordSum(rom);
    if (BE16(rom, 0x18E) != sum) {
        std::printf("checksum %04X, expected %04X\n", BE16(rom, 0x18E), sum);
        failures++;
    }
    if (BE32(rom, 0x1A4) != rom.size() - 1) {
        std::printf("end address %08X, expected %08zX\n", BE32(rom, 0x1A4), rom.size() - 1);
        failures++;
    }
    return Failures(failures);
}

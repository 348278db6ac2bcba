// The end-to-end run's fixture ROM, built byte by byte.
#include "e2e/e2e_fixture.h"

#include <cstdio>

#include "app/main.h"
#include "support/byte_order.h"
#include "support/files.h"

namespace {

// Builds the fixture image from formulas, so other checks can rebuild it and compare instead of
// keeping a reference copy. Fixture() fills a zeroed image with palettes, two frames, the pointer
// tables that lead to them and the header fields. PaletteWord and FixtureIndex shape both that
// image and the expected pictures, so changing either moves both sides of a check. The remaining
// functions write the image out and turn mismatches into printed lines and exit codes.
constexpr size_t kFrames = 0x23E000;
constexpr size_t kFirstPalette = 0x55F0, kPalettesEnd = 0x5800;

uint16_t PaletteWord(size_t at) {
    // Distinct, saturated ROM colours; bit 15 clear.
    int k = static_cast<int>((at - kFirstPalette) / 2);
    // The pattern repeats after 32 words. For example, k = 1 gives components 7, 30 and 13, packed
    // as 0x37C7.
    return uint16_t(((k * 7) % 32) | ((31 - k % 32) << 5) | (((k * 13) % 32) << 10));
}

std::vector<uint8_t> Frame(int width, int height, int (*index)(int, int)) {
    std::vector<uint8_t> f = {0, 0, 0, uint8_t(width - 1), 0, 0, uint8_t(height - 1), 0};
    for (int y = 0; y < height; ++y) {
        f.insert(f.end(), {0, uint8_t(width), uint8_t(y), 0});
        for (int x = 0; x < width; ++x) f.push_back(uint8_t(index(x, y)));
    }
    f.insert(f.end(), {0, 0});
    return f;
}

}  // namespace

int FixtureIndex(int x, int y) {
    return 1 + (x + y) % 3;
}

int StrokedIndex(int x, int y) {
    if (y == kStrokeRow && x >= kStrokeFrom && x <= kStrokeTo) return kPaintSlot;
    return FixtureIndex(x, y);
}

uint16_t SlotColor(int group, int slot) {
    // A palette's first word belongs to slot 1; slot 0 has no word there, so callers pass 1..15.
    return PaletteWord(paldata[group] + 2 * (slot - 1));
}

uint32_t Rgb(uint16_t rom) {
    return uint32_t(rom & 31) * 8 << 16 | uint32_t(rom >> 5 & 31) * 8 << 8 | (rom >> 10 & 31) * 8;
}

RomImage Fixture() {
    RomImage image = MakeRomImage(kImageSize, 0);
    SetBytes(image, 0x100, {'S', 'E', 'G', 'A'});
    for (size_t at = kFirstPalette; at < kPalettesEnd; at += 2) SetBE16(image, at, PaletteWord(at));
    std::vector<uint8_t> big = Frame(kWidth, kHeight, FixtureIndex);
    std::vector<uint8_t> small = Frame(2, 2, [](int x, int y) { return 1 + x + 2 * y; });
    // The large frame takes 8 + 6 * (4 + 8) + 2 = 82 bytes, so it ends before the small one
    // starts, 0x100 further on.
    size_t bigAt = kFrames, smallAt = kFrames + 0x100;
    SetBytes(image, bigAt, big);
    SetBytes(image, smallAt, small);
    // One entry and an end word per table; tables only 4 bytes apart read
    // on into their neighbour's entry, which is a valid frame as well.
    for (int g = 0; g < 80; ++g) {
        SetBE32(image, pdata[g], uint32_t((g == kGroup ? bigAt : smallAt) + kBase));
    }
    for (int g = 0; g < 80; ++g) {
        bool neighbourFollows = false;
        for (int h = 0; h < 80; ++h) neighbourFollows |= pdata[h] == pdata[g] + 4;
        if (!neighbourFollows) SetBE32(image, pdata[g] + 4, 0xFF000000);
    }
    SetBE16(image, 0x18E, WordSum(image.bytes));
    SetBE32(image, 0x1A4, uint32_t(kImageSize - 1));
    return image;
}

int Make(const char* path) {
    if (WriteBytes(path, Fixture().bytes)) return 0;
    std::fprintf(stderr, "cannot write %s\n", path);
    return 1;
}

int Failures(int failures) {
    std::printf(failures ? "%d mismatches\n" : "all as expected\n", failures);
    // The count itself would not do as an exit status: where only its low 8 bits survive, 256
    // mismatches would look like success.
    return failures ? 1 : 0;
}

int CompareBytes(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want,
                 const char* what) {
    // Unequal lengths count as one failure and return here, which keeps want[i] in range below.
    if (got.size() != want.size()) {
        std::printf("%s: %zu bytes, expected %zu\n", what, got.size(), want.size());
        return 1;
    }
    int failures = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] == want[i]) continue;
        if (failures++ < 10)
            std::printf("%s: byte %zu is %02X, expected %02X\n", what, i, got[i], want[i]);
    }
    return failures;
}

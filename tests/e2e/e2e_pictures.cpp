// The end-to-end run's pictures: the stroked frame, the painted bitmap and its import.
#include "e2e/e2e_pictures.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "support/bmp_builder.h"
#include "support/files.h"

// Counted from the bottom row up, the first pixel goes to ROM colour 0 and
// each colour's first sight counts 0: blue 28, red 23, yellow 9, orange 4,
// ROM colour 0 1 and dark red, met once, 0. So slots 1..4 take blue, red,
// yellow and orange, the rest ROM colour 0, and the dark red pixel becomes
// its nearest slot, red.
// Each component scaled to 5 bits and rounded up: (40, 90, 230) is (5, 11,
// 28); (220, 30, 40) is (27, 4, 5); (250, 220, 60) is (31, 27, 8); (255,
// 128, 0) is (31, 16, 0). Slot 0 is the transparent grey (25, 25, 25).
const uint16_t kImportedSlots[16] = {0x6739, 0x7165, 0x149B, 0x237F, 0x021F};

namespace {

const char* const kPainted[kPaintedHeight] = {
    "BBBBBBBBBB", "BRRRRRRRRB", "BRYYYYYORB", "BRYYYYYORB",
    "BRROOODRRB", "BRRRRRRRRB", "BBBBBBBBBB",
};
struct PaintedColor {
    char key;
    uint32_t rgb;  // as the paint program wrote it
    int slot;      // where the import puts it
};
const PaintedColor kPaintedColors[] = {
    {'B', 0x285AE6, 1}, {'R', 0xDC1E28, 2}, {'Y', 0xFADC3C, 3},
    {'O', 0xFF8000, 4}, {'D', 0xBE1428, 2},
};

const PaintedColor& PaintedAt(int x, int y) {
    for (const PaintedColor& c : kPaintedColors) {
        if (c.key == kPainted[y][x]) return c;
    }
    std::fprintf(stderr, "no colour for '%c'\n", kPainted[y][x]);
    std::exit(2);
}

uint32_t PaintedRgb(int x, int y) {
    return PaintedAt(x, y).rgb;
}

// A 24-bit BMP as the editor writes one (image size and resolution left
// at 0), or as a paint program does (both filled in).
Bytes Bmp24(int width, int height, uint32_t (*rgb)(int, int), bool paintProgram) {
    BmpPicture picture;
    for (int y = 0; y < height; ++y) {
        std::vector<uint32_t> row;
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgb(x, y);
            row.push_back((c & 0xFF) << 16 | (c & 0xFF00) | c >> 16);  // the kit's 0x00BBGGRR
        }
        picture.rows.push_back(row);
    }
    picture.padByte = 0;
    picture.sizeAndResolution = paintProgram;
    return BuildBmp(picture);
}

}  // namespace

int ImportedIndex(int x, int y) {
    return PaintedAt(x, y).slot;
}

uint32_t StrokedRgb(int x, int y) {
    return Rgb(SlotColor(kGroup, StrokedIndex(x, y)));
}

uint32_t ImportedRgb(int x, int y) {
    return Rgb(kImportedSlots[ImportedIndex(x, y)]);
}

// The export holds the frame at 1:1 as the preview showed it: the stroked
// 8 x 6 sprite, written from the top-left corner.
int Exported(const char* path) {
    Bytes want = Bmp24(kWidth, kHeight, StrokedRgb, false);
    return Failures(CompareBytes(ReadBytes(path), want, "exported bitmap"));
}

int Paint(const char* path) {
    if (WriteBytes(path, Bmp24(kPaintedWidth, kPaintedHeight, PaintedRgb, true))) return 0;
    std::fprintf(stderr, "cannot write %s\n", path);
    return 1;
}

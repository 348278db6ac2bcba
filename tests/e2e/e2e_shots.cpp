// Reading screenshots as PPM and checking the window's frame and palette in them.
#include "e2e/e2e_shots.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "e2e/e2e_pictures.h"
#include "e2e/e2e_windows.h"
#include "res/resource.h"
#include "support/files.h"

namespace {

// Compares a screenshot with the picture and palette expected at one stage of the run. StrokeStage
// and ImportStage supply the expectation; Shot loads the PPM, asks the running editor where its
// controls are, and samples pixels there. Screen coordinates index the picture directly, so the
// shot must start at the screen's origin and the window must not have moved since it was taken. A
// point outside the picture reads as 0xFFFFFFFF, which no 24-bit colour equals, so it counts as a
// mismatch.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
        const uint8_t* p = &rgb[3 * (size_t(y) * width + x)];
        return uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
    }
};

// A binary PPM as ImageMagick writes it: "P6 width height 255", one
// whitespace byte, then 3 bytes a pixel.
bool ReadPpm(const char* path, Picture& pic) {
    const Bytes file = ReadBytes(path);
    // The copy gives sscanf a terminated string; the file's bytes have no terminator of their own.
    const std::string head(file.begin(), file.begin() + std::min<size_t>(file.size(), 64));
    int maxval = 0, used = 0;
    // %n stores the header's length but does not add to the result, so a full match returns 3.
    if (std::sscanf(head.c_str(), "P6 %d %d %d%n", &pic.width, &pic.height, &maxval, &used) != 3)
        return false;
    if (maxval != 255 || pic.width <= 0 || pic.height <= 0) return false;
    const size_t at = size_t(used) + 1;
    const size_t bytes = size_t(pic.width) * pic.height * 3;
    // A truncated file is rejected before the copy, which would otherwise run past its end.
    if (file.size() < at + bytes) return false;
    pic.rgb.assign(file.begin() + at, file.begin() + at + bytes);
    return true;
}

int CheckPixel(const Picture& pic, int x, int y, uint32_t want, const char* what) {
    uint32_t got = pic.At(x, y);
    if (got == want) return 0;
    std::printf("%s at screen (%d, %d): %06X, expected %06X\n", what, x, y, got, want);
    return 1;
}

}  // namespace

Stage StrokeStage() {
    Stage s = {kWidth, kHeight, StrokedRgb, {}};
    // The fixture's palette holds no word for slot 0, so the transparent grey comes from the
    // import's table.
    s.slots[0] = kImportedSlots[0];
    for (int slot = 1; slot < 16; ++slot) s.slots[slot] = SlotColor(kGroup, slot);
    return s;
}

Stage ImportStage() {
    Stage s = {kPaintedWidth, kPaintedHeight, ImportedRgb, {}};
    std::memcpy(s.slots, kImportedSlots, sizeof s.slots);
    return s;
}

int Shot(const char* path, const Stage& stage) {
    Picture pic;
    if (!ReadPpm(path, pic)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    HWND hMain = MainWindow();
    if (!hMain) return 1;
    RECT canvas = ScreenRect(GetDlgItem(hMain, IDC_CANVAS));
    RECT preview = ScreenRect(GetDlgItem(hMain, IDC_PREVIEW));
    int failures = 0;
    // Both images sit 2 pixels inside their control; the canvas is checked
    // at block centres, clear of the grid lines.
    for (int y = 0; y < stage.height + 2; ++y) {
        for (int x = 0; x < stage.width + 2; ++x) {
            bool inside = x < stage.width && y < stage.height;
            // Two extra columns and rows must show the background grey, so an image drawn too
            // large is noticed. The stage's rgb is called only inside the frame, because its
            // lookup tables end there.
            uint32_t want = inside ? stage.rgb(x, y) : 0xC8C8C8;
            // With kMag = 3, art pixel x = 2 covers offsets 8..10 from the control's left edge,
            // and 9 is sampled.
            failures += CheckPixel(pic, canvas.left + 2 + x * kMag + 1,
                                   canvas.top + 2 + y * kMag + 1, want, "canvas");
            failures += CheckPixel(pic, preview.left + 2 + x, preview.top + 2 + y, want, "preview");
        }
    }
    for (int slot = 0; slot < 16; ++slot) {
        // The lookup relies on the sixteen colour boxes having consecutive control IDs.
        RECT box = ScreenRect(GetDlgItem(hMain, IDC_COLOR_BOX0 + slot));
        failures += CheckPixel(pic, (box.left + box.right) / 2, (box.top + box.bottom) / 2,
                               Rgb(stage.slots[slot]), "colour box");
    }
    RECT current = ScreenRect(GetDlgItem(hMain, IDC_CUR_COLOR));
    // Both stages expect the paint slot to be still selected; after the import it shows that
    // slot's new colour.
    failures +=
        CheckPixel(pic, (current.left + current.right) / 2, (current.top + current.bottom) / 2,
                   Rgb(stage.slots[kPaintSlot]), "current colour");
    return Failures(failures);
}

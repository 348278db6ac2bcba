// Helper of the end-to-end test (run-e2e.sh): writes the fixture ROM, tells
// the script where the editor's controls are on the screen, and checks the
// screenshot and the saved ROM. The editor itself is driven only by X input.
//   quillox-e2e-tool make ROM
//   quillox-e2e-tool locate [GROUP]      (prints "name x y" lines)
//   quillox-e2e-tool shot PICTURE.ppm    (the canvas and preview after the stroke)
//   quillox-e2e-tool rom ROM             (the bytes after save and exit)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "support/rom_builder.h"

namespace {

// The fixture: group 1, frame 0 is an 8 x 6 sprite at (0, 0)..(7, 5) in
// slots 1..3; every other group shows a 2 x 2 sprite. Frames lie behind
// the last pointer table; all palettes share one run of 15 distinct colours.
constexpr size_t kImageSize = 0x240000;
constexpr size_t kFrames = 0x23E000;
constexpr int kGroup = 1, kWidth = 8, kHeight = 6;
constexpr int kPaintSlot = 5, kStrokeRow = 2, kStrokeFrom = 1, kStrokeTo = 5;
constexpr int kMag = 3;

int FixtureIndex(int x, int y) {
    return 1 + (x + y) % 3;
}

int ExpectedIndex(int x, int y) {
    if (y == kStrokeRow && x >= kStrokeFrom && x <= kStrokeTo) return kPaintSlot;
    return FixtureIndex(x, y);
}

uint16_t PaletteWord(size_t at) {
    // Distinct, saturated ROM colours; bit 15 clear.
    int k = static_cast<int>((at - 0x55F0) / 2);
    return uint16_t(((k * 7) % 32) | ((31 - k % 32) << 5) | (((k * 13) % 32) << 10));
}

uint16_t SlotColor(int group, int slot) {
    return PaletteWord(paldata[group] + 2 * (slot - 1));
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

int Make(const char* path) {
    RomImage image = MakeRomImage(kImageSize, 0);
    for (size_t at = 0x55F0; at < 0x5800; at += 2) SetBE16(image, at, PaletteWord(at));
    std::vector<uint8_t> big = Frame(kWidth, kHeight, FixtureIndex);
    std::vector<uint8_t> small = Frame(2, 2, [](int x, int y) { return 1 + x + 2 * y; });
    size_t bigAt = kFrames, smallAt = kFrames + 0x100;
    SetBytes(image, bigAt, big);
    SetBytes(image, smallAt, small);
    // One entry and an end word per table; tables only 4 bytes apart read
    // on into their neighbour's entry, which is a valid frame as well.
    for (int g = 0; g < 80; ++g) {
        SetBE32(image, pdata[g], uint32_t((g == kGroup ? bigAt : smallAt) + 0x02000000));
    }
    for (int g = 0; g < 80; ++g) {
        bool neighbourFollows = false;
        for (int h = 0; h < 80; ++h) neighbourFollows |= pdata[h] == pdata[g] + 4;
        if (!neighbourFollows) SetBE32(image, pdata[g] + 4, 0xFF000000);
    }
    uint32_t sum = 0;
    for (size_t i = 0x200; i < kImageSize; i += 2) sum += image.bytes[i] << 8 | image.bytes[i + 1];
    SetBE16(image, 0x18E, uint16_t(sum));
    SetBE32(image, 0x1A4, uint32_t(kImageSize - 1));

    FILE* f = std::fopen(path, "wb");
    if (!f || std::fwrite(image.bytes.data(), 1, kImageSize, f) != kImageSize) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    std::fclose(f);
    return 0;
}

HWND MainWindow() {
    return FindWindowA("#32770", "Quillox Art Editor");
}

RECT ScreenRect(HWND hwnd) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    return r;
}

int Locate(int group) {
    HWND hMain = MainWindow();
    if (!hMain) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    HWND list = GetDlgItem(hMain, IDC_GROUP_LIST);
    POINT row = {4, 0};
    ClientToScreen(list, &row);
    int itemHeight = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    int topIndex = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    std::printf("group %ld %ld\n", row.x + 10,
                row.y + (group - topIndex) * itemHeight + itemHeight / 2);
    RECT box = ScreenRect(GetDlgItem(hMain, IDC_COLOR_BOX0 + kPaintSlot));
    std::printf("colour %ld %ld\n", (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    // The canvas measures the cursor from its outer corner and snaps it to
    // art pixels: one pixel in is art pixel (0, 0) for any magnification.
    RECT canvas = ScreenRect(GetDlgItem(hMain, IDC_CANVAS));
    for (int x = kStrokeFrom; x <= kStrokeTo; ++x) {
        std::printf("stroke%d %ld %ld\n", x - kStrokeFrom, canvas.left + x * kMag + 1,
                    canvas.top + kStrokeRow * kMag + 1);
    }
    RECT client = {};
    GetClientRect(hMain, &client);
    POINT status = {client.right / 2, client.bottom - 10};
    ClientToScreen(hMain, &status);
    std::printf("status %ld %ld\n", status.x, status.y);
    return 0;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
        const uint8_t* p = &rgb[3 * (size_t(y) * width + x)];
        return uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
    }
};

bool ReadPpm(const char* path, Picture& pic) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    int maxval = 0;
    bool ok = std::fscanf(f, "P6 %d %d %d", &pic.width, &pic.height, &maxval) == 3 &&
              maxval == 255 && std::fgetc(f) != EOF;
    if (ok) {
        pic.rgb.resize(size_t(pic.width) * pic.height * 3);
        ok = std::fread(pic.rgb.data(), 1, pic.rgb.size(), f) == pic.rgb.size();
    }
    std::fclose(f);
    return ok;
}

// Screen colour of a ROM colour as 0xRRGGBB: each 5-bit component times 8.
uint32_t Rgb(uint16_t rom) {
    return uint32_t(rom & 31) * 8 << 16 | uint32_t(rom >> 5 & 31) * 8 << 8 | (rom >> 10 & 31) * 8;
}

int Failures(int failures) {
    std::printf(failures ? "%d mismatches\n" : "all as expected\n", failures);
    return failures ? 1 : 0;
}

int CheckPixel(const Picture& pic, int x, int y, uint32_t want, const char* what) {
    uint32_t got = pic.At(x, y);
    if (got == want) return 0;
    std::printf("%s at screen (%d, %d): %06X, expected %06X\n", what, x, y, got, want);
    return 1;
}

int Shot(const char* path) {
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
    for (int y = 0; y < kHeight + 2; ++y) {
        for (int x = 0; x < kWidth + 2; ++x) {
            bool inside = x < kWidth && y < kHeight;
            uint32_t want = inside ? Rgb(SlotColor(kGroup, ExpectedIndex(x, y))) : 0xC8C8C8;
            failures += CheckPixel(pic, canvas.left + 2 + x * kMag + 1,
                                   canvas.top + 2 + y * kMag + 1, want, "canvas");
            failures += CheckPixel(pic, preview.left + 2 + x, preview.top + 2 + y, want, "preview");
        }
    }
    return Failures(failures);
}

// An independent reader of the frame format: pixels by (x, y).
std::map<std::pair<int, int>, int> DecodeFrame(const std::vector<uint8_t>& rom, size_t at,
                                               int& left, int& top) {
    std::map<std::pair<int, int>, int> pixels;
    auto coord = [](uint8_t b) { return b <= 128 ? int(b) : int(b) - 256; };
    if (at + 10 > rom.size()) return pixels;
    left = int16_t(rom[at] << 8 | rom[at + 1]);
    top = int8_t(rom[at + 4]);
    size_t p = at + 8;
    for (bool first = true; p + 4 <= rom.size(); first = false) {
        if (!first && rom[p] == 0 && rom[p + 1] == 0) break;
        int xs = coord(rom[p]), xe = coord(rom[p + 1]), y = int8_t(rom[p + 2]);
        p += 4;
        for (int x = xs; x < xe && p < rom.size(); ++x, ++p) {
            if (rom[p] != 0) pixels[{x, y}] = coord(rom[p]);
        }
        if (first && xs == 0 && xe == 0) break;
    }
    return pixels;
}

int Rom(const char* path) {
    std::vector<uint8_t> rom = ReadFileBytes(path);
    int failures = 0;
    auto be32 = [&](size_t at) {
        return uint32_t(rom[at]) << 24 | rom[at + 1] << 16 | rom[at + 2] << 8 | rom[at + 3];
    };
    if (rom.size() <= kImageSize) {
        std::printf("the ROM did not grow: %zu bytes\n", rom.size());
        return Failures(1);
    }
    // Saved at the end of the file, and the group's entry points there.
    uint32_t entry = be32(pdata[kGroup]);
    if (entry != kImageSize + 0x02000000) {
        std::printf("entry 0 of group %d is %08X, expected %08zX\n", kGroup, entry,
                    kImageSize + 0x02000000);
        failures++;
    }
    int left = 99, top = 99;
    auto pixels = DecodeFrame(rom, kImageSize, left, top);
    if (left != 0 || top != 0) {
        std::printf("saved frame starts at (%d, %d), expected (0, 0)\n", left, top);
        failures++;
    }
    std::map<std::pair<int, int>, int> want;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) want[{x, y}] = ExpectedIndex(x, y);
    if (pixels != want) {
        std::printf("saved frame has %zu pixels that differ from the %zu expected:\n",
                    pixels.size(), want.size());
        for (auto& [xy, v] : pixels) {
            auto w = want.find(xy);
            if (w == want.end() || w->second != v)
                std::printf("  (%d, %d) = %d\n", xy.first, xy.second, v);
        }
        failures++;
    }
    // The exit check repaired the header.
    uint32_t sum = 0;
    for (size_t i = 0x200; i < rom.size(); i += 2)
        sum += rom[i] << 8 | (i + 1 < rom.size() ? rom[i + 1] : 0);
    uint16_t stored = uint16_t(rom[0x18E] << 8 | rom[0x18F]);
    if (stored != uint16_t(sum)) {
        std::printf("checksum %04X, expected %04X\n", stored, uint16_t(sum));
        failures++;
    }
    if (be32(0x1A4) != rom.size() - 1) {
        std::printf("end address %08X, expected %08zX\n", be32(0x1A4), rom.size() - 1);
        failures++;
    }
    return Failures(failures);
}

}  // namespace

int main(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "make" && argc == 3) return Make(argv[2]);
    if (cmd == "locate") return Locate(argc > 2 ? std::atoi(argv[2]) : kGroup);
    if (cmd == "shot" && argc == 3) return Shot(argv[2]);
    if (cmd == "rom" && argc == 3) return Rom(argv[2]);
    std::fprintf(stderr,
                 "usage: quillox-e2e-tool make ROM | locate [GROUP] | shot PPM | rom ROM\n");
    return 2;
}

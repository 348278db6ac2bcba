// Helper of the end-to-end test (run-e2e.sh): writes the fixture ROM and the
// changed bitmap, tells the script where the editor's controls are on the
// screen, and checks the screenshots, the exported bitmap and the saved ROM.
// The editor itself is driven only by X input.
//   quillox-e2e-tool make ROM
//   quillox-e2e-tool locate [GROUP]       (prints "name x y" lines)
//   quillox-e2e-tool locate-import        (the same for the bitmap import dialog)
//   quillox-e2e-tool locate-box CAPTION   (the same for a message box's buttons)
//   quillox-e2e-tool idle                 (returns once the editor takes messages again)
//   quillox-e2e-tool active CAPTION       (returns once that window has the keyboard)
//   quillox-e2e-tool text CAPTION         (prints the text of the message box CAPTION)
//   quillox-e2e-tool shot PICTURE.ppm stroke|import
//   quillox-e2e-tool exported BMP         (the bitmap exported after the stroke)
//   quillox-e2e-tool paint BMP            (writes the frame as changed in a paint program)
//   quillox-e2e-tool rom ROM SIZE         (the bytes after both saves and exit;
//                                          SIZE: the length after the first save)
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
constexpr uint32_t kRomBase = 0x02000000;
constexpr int kGroup = 1, kWidth = 8, kHeight = 6;
constexpr int kPaintSlot = 5, kStrokeRow = 2, kStrokeFrom = 1, kStrokeTo = 5;
constexpr int kMag = 3;
constexpr int kSlipX = 3, kSlipY = 4;

// The frame after the paint program: 10 x 7, drawn over with new colours.
// Counted from the bottom row up, the first pixel goes to ROM colour 0 and
// each colour's first sight counts 0: blue 28, red 23, yellow 9, orange 4,
// ROM colour 0 1 and dark red, met once, 0. So slots 1..4 take blue, red,
// yellow and orange, the rest ROM colour 0, and the dark red pixel becomes
// its nearest slot, red.
constexpr int kPaintedWidth = 10, kPaintedHeight = 7;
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
// Each component scaled to 5 bits and rounded up: (40, 90, 230) is (5, 11,
// 28); (220, 30, 40) is (27, 4, 5); (250, 220, 60) is (31, 27, 8); (255,
// 128, 0) is (31, 16, 0). Slot 0 is the transparent grey (25, 25, 25).
const uint16_t kImportedSlots[16] = {0x6739, 0x7165, 0x149B, 0x237F, 0x021F};

int FixtureIndex(int x, int y) {
    return 1 + (x + y) % 3;
}

int StrokedIndex(int x, int y) {
    if (y == kStrokeRow && x >= kStrokeFrom && x <= kStrokeTo) return kPaintSlot;
    return FixtureIndex(x, y);
}

const PaintedColor& PaintedAt(int x, int y) {
    for (const PaintedColor& c : kPaintedColors) {
        if (c.key == kPainted[y][x]) return c;
    }
    std::fprintf(stderr, "no colour for '%c'\n", kPainted[y][x]);
    std::exit(2);
}

int ImportedIndex(int x, int y) {
    return PaintedAt(x, y).slot;
}

uint16_t PaletteWord(size_t at) {
    // Distinct, saturated ROM colours; bit 15 clear.
    int k = static_cast<int>((at - 0x55F0) / 2);
    return uint16_t(((k * 7) % 32) | ((31 - k % 32) << 5) | (((k * 13) % 32) << 10));
}

uint16_t SlotColor(int group, int slot) {
    return PaletteWord(paldata[group] + 2 * (slot - 1));
}

// Screen colour of a ROM colour as 0xRRGGBB: each 5-bit component times 8.
uint32_t Rgb(uint16_t rom) {
    return uint32_t(rom & 31) * 8 << 16 | uint32_t(rom >> 5 & 31) * 8 << 8 | (rom >> 10 & 31) * 8;
}

uint32_t StrokedRgb(int x, int y) {
    return Rgb(SlotColor(kGroup, StrokedIndex(x, y)));
}

uint32_t ImportedRgb(int x, int y) {
    return Rgb(kImportedSlots[ImportedIndex(x, y)]);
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

RomImage Fixture() {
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
        SetBE32(image, pdata[g], uint32_t((g == kGroup ? bigAt : smallAt) + kRomBase));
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
    return image;
}

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path, "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path);
    return ok;
}

int Make(const char* path) {
    return WriteFile(path, Fixture().bytes) ? 0 : 1;
}

void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A 24-bit BMP with the 40-byte header, rows bottom-up and padded to 4
// bytes. The editor leaves the image size and resolution at 0; a paint
// program fills them in.
std::vector<uint8_t> Bmp24(int width, int height, uint32_t (*rgb)(int, int), bool paintProgram) {
    int pad = (4 - 3 * width % 4) % 4;
    uint32_t rows = uint32_t(height) * (3 * width + pad);
    std::vector<uint8_t> out = {'B', 'M'};
    PutLE(out, 54 + rows, 4);
    PutLE(out, 0, 4);
    PutLE(out, 54, 4);
    PutLE(out, 40, 4);
    PutLE(out, uint32_t(width), 4);
    PutLE(out, uint32_t(height), 4);
    PutLE(out, 1, 2);
    PutLE(out, 24, 2);
    PutLE(out, 0, 4);
    PutLE(out, paintProgram ? rows : 0, 4);
    PutLE(out, paintProgram ? 3780 : 0, 4);  // 96 dots per inch
    PutLE(out, paintProgram ? 3780 : 0, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            uint32_t c = rgb(x, y);
            out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
        }
        out.insert(out.end(), size_t(pad), 0);
    }
    return out;
}

uint32_t PaintedRgb(int x, int y) {
    return PaintedAt(x, y).rgb;
}

int Paint(const char* path) {
    return WriteFile(path, Bmp24(kPaintedWidth, kPaintedHeight, PaintedRgb, true)) ? 0 : 1;
}

int Failures(int failures) {
    std::printf(failures ? "%d mismatches\n" : "all as expected\n", failures);
    return failures ? 1 : 0;
}

int CompareBytes(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want,
                 const char* what) {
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

// The export holds the frame at 1:1 as the preview showed it: the stroked
// 8 x 6 sprite, written from the top-left corner.
int Exported(const char* path) {
    std::vector<uint8_t> want = Bmp24(kWidth, kHeight, StrokedRgb, false);
    return Failures(CompareBytes(ReadBytes(path), want, "exported bitmap"));
}

HWND MainWindow() {
    return FindWindowA("#32770", "Quillox Art Editor");
}

RECT ScreenRect(HWND hwnd) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    return r;
}

void PrintCentre(const char* name, HWND hwnd) {
    RECT r = ScreenRect(hwnd);
    std::printf("%s %ld %ld\n", name, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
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
    PrintCentre("colour", GetDlgItem(hMain, IDC_COLOR_BOX0 + kPaintSlot));
    // The canvas measures the cursor from its outer corner and snaps it to
    // art pixels: one pixel in is art pixel (0, 0) for any magnification.
    // The block painted there shows from 2 pixels inside the canvas on; its
    // centre is clear of the grid lines.
    RECT canvas = ScreenRect(GetDlgItem(hMain, IDC_CANVAS));
    for (int x = kStrokeFrom; x <= kStrokeTo; ++x) {
        std::printf("stroke%d %ld %ld\n", x - kStrokeFrom, canvas.left + x * kMag + 1,
                    canvas.top + kStrokeRow * kMag + 1);
        std::printf("block%d %ld %ld\n", x - kStrokeFrom, canvas.left + 2 + x * kMag + 1,
                    canvas.top + 2 + kStrokeRow * kMag + 1);
    }
    std::printf("ink %06X\n", Rgb(SlotColor(kGroup, kPaintSlot)));
    // A slip of the hand off the stroke's row, which Ctrl+Z takes back.
    std::printf("slip %ld %ld\n", canvas.left + kSlipX * kMag + 1, canvas.top + kSlipY * kMag + 1);
    std::printf("slipblock %ld %ld\n", canvas.left + 2 + kSlipX * kMag + 1,
                canvas.top + 2 + kSlipY * kMag + 1);
    std::printf("slipwas %06X\n", Rgb(SlotColor(kGroup, FixtureIndex(kSlipX, kSlipY))));
    RECT client = {};
    GetClientRect(hMain, &client);
    POINT status = {client.right / 2, client.bottom - 10};
    ClientToScreen(hMain, &status);
    std::printf("status %ld %ld\n", status.x, status.y);
    return 0;
}

// A visible dialog whose caption is exactly `caption` (FindWindow ignores
// case, and the main window and the exit question differ only in case).
struct BoxSearch {
    const char* caption;
    HWND found;
};

BOOL CALLBACK MatchBox(HWND hwnd, LPARAM lp) {
    auto* search = reinterpret_cast<BoxSearch*>(lp);
    char text[256] = "", cls[32] = "";
    GetClassNameA(hwnd, cls, sizeof cls);
    GetWindowTextA(hwnd, text, sizeof text);
    if (IsWindowVisible(hwnd) && strcmp(cls, "#32770") == 0 && strcmp(text, search->caption) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindBox(const char* caption) {
    BoxSearch search = {caption, nullptr};
    EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Keys go to the window that has the focus when they arrive: a box that is
// visible may not have it yet.
bool HasKeyboard(HWND box) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (GetForegroundWindow() != box) return false;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info)) return false;
    return info.hwndActive == box && info.hwndFocus &&
           (info.hwndFocus == box || IsChild(box, info.hwndFocus));
}

int Active(const char* caption) {
    for (int i = 0; i < 400; ++i) {
        HWND box = FindBox(caption);
        if (box && HasKeyboard(box)) return 0;
        Sleep(25);
    }
    std::fprintf(stderr, "'%s' does not take the keyboard\n", caption);
    return 1;
}

int LocateImport() {
    HWND box = FindBox("Bitmap Importing Options");
    if (!box) {
        std::fprintf(stderr, "no bitmap import dialog\n");
        return 1;
    }
    PrintCentre("palette", GetDlgItem(box, IDC_BI_IMPORT_PALETTE));
    PrintCentre("browse", GetDlgItem(box, IDC_BI_BROWSE));
    PrintCentre("ok", GetDlgItem(box, IDOK));
    return 0;
}

int LocateBox(const char* caption) {
    HWND box = FindBox(caption);
    if (!box) {
        std::fprintf(stderr, "no box '%s'\n", caption);
        return 1;
    }
    const std::pair<int, const char*> buttons[] = {{IDYES, "yes"}, {IDNO, "no"}, {IDOK, "ok"}};
    for (auto& [id, name] : buttons) {
        if (HWND button = GetDlgItem(box, id)) PrintCentre(name, button);
    }
    return 0;
}

// A message sent to the main window is handled only between commands, so
// its answer means the command running before it has finished.
int Idle() {
    HWND hMain = MainWindow();
    DWORD_PTR result = 0;
    if (hMain && SendMessageTimeoutA(hMain, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result)) return 0;
    std::fprintf(stderr, "the editor does not answer\n");
    return 1;
}

int Text(const char* caption) {
    HWND box = FindBox(caption);
    if (!box) {
        std::fprintf(stderr, "no box '%s'\n", caption);
        return 1;
    }
    char text[512] = "";
    GetWindowTextA(GetDlgItem(box, 0xFFFF), text, sizeof text);  // a message box's text
    std::printf("%s\n", text);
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

int CheckPixel(const Picture& pic, int x, int y, uint32_t want, const char* what) {
    uint32_t got = pic.At(x, y);
    if (got == want) return 0;
    std::printf("%s at screen (%d, %d): %06X, expected %06X\n", what, x, y, got, want);
    return 1;
}

// What the window shows at one stage: the frame's pixels and the group's
// palette.
struct Stage {
    int width, height;
    uint32_t (*rgb)(int, int);
    uint16_t slots[16];
};

Stage StrokeStage() {
    Stage s = {kWidth, kHeight, StrokedRgb, {}};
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
            uint32_t want = inside ? stage.rgb(x, y) : 0xC8C8C8;
            failures += CheckPixel(pic, canvas.left + 2 + x * kMag + 1,
                                   canvas.top + 2 + y * kMag + 1, want, "canvas");
            failures += CheckPixel(pic, preview.left + 2 + x, preview.top + 2 + y, want, "preview");
        }
    }
    for (int slot = 0; slot < 16; ++slot) {
        RECT box = ScreenRect(GetDlgItem(hMain, IDC_COLOR_BOX0 + slot));
        failures += CheckPixel(pic, (box.left + box.right) / 2, (box.top + box.bottom) / 2,
                               Rgb(stage.slots[slot]), "colour box");
    }
    RECT current = ScreenRect(GetDlgItem(hMain, IDC_CUR_COLOR));
    failures +=
        CheckPixel(pic, (current.left + current.right) / 2, (current.top + current.bottom) / 2,
                   Rgb(stage.slots[kPaintSlot]), "current colour");
    return Failures(failures);
}

// An independent reader of the frame format: pixels by (x, y); `end` is
// the offset behind the end mark (0 when there is none).
std::map<std::pair<int, int>, int> DecodeFrame(const std::vector<uint8_t>& rom, size_t at,
                                               int& left, int& top, size_t& end) {
    std::map<std::pair<int, int>, int> pixels;
    auto coord = [](uint8_t b) { return b <= 128 ? int(b) : int(b) - 256; };
    end = 0;
    if (at + 10 > rom.size()) return pixels;
    left = int16_t(rom[at] << 8 | rom[at + 1]);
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

// The stroked frame keeps the fixture's place. A capture keeps the frame's
// right and bottom edges, so the larger imported picture grows to the left
// and upwards.
constexpr Sprite kStrokedSprite = {0, 0, kWidth, kHeight, StrokedIndex};
constexpr Sprite kImportedSprite = {kWidth - kPaintedWidth, kHeight - kPaintedHeight, kPaintedWidth,
                                    kPaintedHeight, ImportedIndex};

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

// `firstEnd` is the file's length after the first save.
int Rom(const char* path, size_t firstEnd) {
    std::vector<uint8_t> rom = ReadBytes(path);
    int failures = 0;
    auto be16 = [&](size_t at) { return uint16_t(rom[at] << 8 | rom[at + 1]); };
    auto be32 = [&](size_t at) {
        return uint32_t(rom[at]) << 24 | rom[at + 1] << 16 | rom[at + 2] << 8 | rom[at + 3];
    };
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
    uint32_t entry = be32(pdata[kGroup]);
    if (entry != firstEnd + kRomBase) {
        std::printf("entry 0 of group %d is %08X, expected %08zX\n", kGroup, entry,
                    firstEnd + kRomBase);
        failures++;
    }
    // "Write palette to actual ROM?" was answered Yes.
    for (int slot = 1; slot < 16; ++slot) {
        uint16_t got = be16(paldata[kGroup] + 2 * (slot - 1));
        if (got == kImportedSlots[slot]) continue;
        std::printf("palette slot %d is %04X, expected %04X\n", slot, got, kImportedSlots[slot]);
        failures++;
    }
    // The exit check repaired the header.
    uint32_t sum = 0;
    for (size_t i = 0x200; i < rom.size(); i += 2)
        sum += rom[i] << 8 | (i + 1 < rom.size() ? rom[i + 1] : 0);
    if (be16(0x18E) != uint16_t(sum)) {
        std::printf("checksum %04X, expected %04X\n", be16(0x18E), uint16_t(sum));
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
    if (cmd == "locate-import") return LocateImport();
    if (cmd == "locate-box" && argc == 3) return LocateBox(argv[2]);
    if (cmd == "idle") return Idle();
    if (cmd == "active" && argc == 3) return Active(argv[2]);
    if (cmd == "text" && argc == 3) return Text(argv[2]);
    if (cmd == "shot" && argc == 4 && std::strcmp(argv[3], "stroke") == 0)
        return Shot(argv[2], StrokeStage());
    if (cmd == "shot" && argc == 4 && std::strcmp(argv[3], "import") == 0)
        return Shot(argv[2], ImportStage());
    if (cmd == "exported" && argc == 3) return Exported(argv[2]);
    if (cmd == "paint" && argc == 3) return Paint(argv[2]);
    if (cmd == "rom" && argc == 4) return Rom(argv[2], std::strtoul(argv[3], nullptr, 10));
    std::fprintf(stderr,
                 "usage: quillox-e2e-tool make ROM | locate [GROUP] | locate-import |\n"
                 "       locate-box CAPTION | idle | active CAPTION | text CAPTION |\n"
                 "       shot PPM stroke|import |\n"
                 "       exported BMP | paint BMP | rom ROM SIZE\n");
    return 2;
}

// The demo ROM maker: a synthetic image in the editor's layout, every sprite drawn here.
// quillox-demo-rom OUT [MIB]: writes a synthetic image of MIB MiB (4 unless
// given) in the layout the editor expects, with a cartridge header, a
// palette at every palette offset and a pointer table with pixel-art frames
// at every table offset. No game data goes into it: every sprite below is
// drawn here.
//
// Layout. Tables are written in ascending file order. A table normally holds
// one word per frame and its frames follow it directly, so the reader stops
// where frame 0 begins. Two pairs of tables lie only 4 bytes apart (groups 1
// and 2, groups 9 and 10). There the first table's only word is followed by
// the second table; the second table ends with an end word and its frames
// follow that, and the first group's own frame comes after them. The first
// group of such a pair therefore lists its own frame and then the frames of
// its partner. Groups 0 and 16 share one table. Each group gets as many of
// its frames as fit before the next table.
//
// A larger image keeps the tables and palettes where they are and spreads
// the frames over the part above 4 MiB, each at its place in the 4 MiB
// layout scaled to that part; every table then ends with an end word.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/main.h"
#include "rom/fix_checksum.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"

namespace {

constexpr int32_t kLayoutSize = 4 * 1024 * 1024;
constexpr int kMaxMiB = 64;
int32_t imageSize = kLayoutSize;

// Where a frame of the 4 MiB layout at at lies in the image.
int32_t Spread(int32_t at) {
    if (imageSize == kLayoutSize) return at;
    return kLayoutSize +
           static_cast<int32_t>(int64_t{at} * (imageSize - kLayoutSize) / kLayoutSize);
}
constexpr int32_t kEndWord = static_cast<int32_t>(0xFF000000);

using Picture = std::vector<std::string>;

// '.' is transparent; 1-9 and A-F are palette slots.
const Picture kSlime = {
    ".....1111.....", "...11666611...", "..1666666661..", ".166226622661.", ".166216621661.",
    "16666666666661", "16677777777661", "16777777777761", ".177777777771.", "..1111111111..",
};
const Picture kGhost = {
    "....111111....", "..11AAAAAA11..", ".1AAAAAAAAAA1.", ".1AA22AA22AA1.",
    "1AAA21AA21AAA1", "1AAAAAAAAAAAA1", "1AAAABBBBAAAA1", "1AAAAAAAAAAAA1",
    "1AAAAAAAAAAAA1", "1AA1AAA1AAA1A1", "1A1.1A1.1A1.11", ".1...1...1....",
};
const Picture kMushroom = {
    "....111111....", "..1133223311..", ".133332233331.", "13223333332231",
    "13223333332231", "13333322333331", ".111111111111.", "...1DDDDDD1...",
    "...1D1DD1D1...", "...1DDDDDD1...", "....1DDDD1....", ".....1111.....",
};
const Picture kStar = {
    ".....1.....", "....151....", "....151....", "...15551...", "11115455111", "15555455551",
    ".155545551.", "..1554551..", "..1551551..", ".1551.1551.", ".151...151.", "11.......11",
};
const Picture kFish = {
    "......1111.......", "....1188881...11.", "..11888888891.191",
    ".1882188888891991", "1888118888889991.", "18888888888F9991.",
    ".18888FFFFFF91991", "..11888888891.191", "....11111111...11",
};
const Picture kTree = {
    ".....11111.....", "...117777711...", "..17767776771..", ".1776777677771.",
    ".1777767777771.", "..11777767711..", "....11CC111....", "......1C1......",
    "......1C1......", ".....1CCC1.....", "...111EEE111...",
};
// Every slot once, so each group shows its whole palette.
const Picture kSwatch = {
    "111111111111111111", "123456789ABCDEF2.1", "1.3.5.7.9.B.D.F..1",
    "1EDCBA98765432.2.1", "111111111111111111",
};

const Picture* const kDesigns[] = {&kSlime, &kGhost, &kMushroom, &kStar, &kFish, &kTree};

int Slot(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

Picture Mirrored(const Picture& p) {
    Picture out = p;
    size_t width = 0;
    for (const std::string& row : p) width = row.size() > width ? row.size() : width;
    for (std::string& row : out) {
        row.resize(width, '.');
        row.assign(row.rbegin(), row.rend());
    }
    return out;
}

Picture Doubled(const Picture& p) {
    Picture out;
    for (const std::string& row : p) {
        std::string wide;
        for (char c : row) wide += std::string(2, c);
        out.push_back(wide);
        out.push_back(wide);
    }
    return out;
}

// The picture's bottom centre is the frame's reference point, so left and
// top are negative. lift moves the whole frame up, as in a hop.
std::unique_ptr<art> ToArt(const Picture& p, int lift) {
    auto a = std::make_unique<art>();
    int height = static_cast<int>(p.size());
    int width = 0;
    for (const std::string& row : p)
        width = static_cast<int>(row.size()) > width ? static_cast<int>(row.size()) : width;
    int left = -width / 2;
    int top = -(height - 1) - lift;
    a->left = static_cast<int16_t>(left);
    a->right = static_cast<int16_t>(left + width - 1);
    a->top = static_cast<int16_t>(top);
    a->bottom = static_cast<int16_t>(-lift);
    int n = 0;
    for (int r = 0; r < height; r++) {
        const std::string& row = p[r];
        for (size_t x = 0; x < row.size();) {
            if (Slot(row[x]) == 0) {
                x++;
                continue;
            }
            span& s = a->spans[n++];
            s.xStart = static_cast<int16_t>(left + x);
            s.y = static_cast<int16_t>(top + r);
            int k = 0;
            for (; x < row.size() && Slot(row[x]) != 0; x++)
                s.pixels[k++] = static_cast<int16_t>(Slot(row[x]));
            s.xEnd = static_cast<int16_t>(s.xStart + k);
        }
    }
    a->lastSpan = static_cast<int16_t>(n - 1);
    return a;
}

// Bytes the frame takes once written with its edges made even.
int32_t StoredSize(const art& a) {
    int32_t shift = a.left % 2 != 0 ? 1 : 0;
    int32_t size = 8 + 2;
    for (int i = 0; i <= a.lastSpan; i++) {
        int32_t xStart = a.spans[i].xStart - shift;
        int32_t xEnd = a.spans[i].xEnd - shift;
        if (xEnd % 2 != 0) xEnd++;
        if (xStart % 2 != 0) xStart--;
        size += 4 + xEnd - xStart;
    }
    return size;
}

// The frames of one group, in list order: the sprite, the same in mid-hop,
// its mirror image, the double size and the colour chart; those that do not
// fit in room bytes (with their table words) are left out.
std::vector<std::unique_ptr<art>> FramesFor(int group, int32_t room) {
    const Picture& design = *kDesigns[group % 6];
    std::vector<std::unique_ptr<art>> candidates;
    candidates.push_back(ToArt(design, 0));
    candidates.push_back(ToArt(design, 2));
    candidates.push_back(ToArt(Mirrored(design), 0));
    candidates.push_back(ToArt(Doubled(design), 0));
    candidates.push_back(ToArt(kSwatch, group % 4));
    std::vector<std::unique_ptr<art>> frames;
    for (auto& a : candidates) {
        int32_t need = StoredSize(*a) + 4;
        if (need > room) continue;
        room -= need;
        frames.push_back(std::move(a));
    }
    return frames;
}

bool Fail(const char* what) {
    std::fprintf(stderr, "quillox-demo-rom: %s\n", what);
    return false;
}

bool WriteBytesAt(int32_t at, const void* bytes, int32_t n) {
    return RomWriteAt(at, static_cast<const unsigned char*>(bytes), n).ok;
}

bool WriteWordAt(int32_t at, int32_t value) {
    unsigned char word[4];
    PutBE32(word, value);
    return WriteBytesAt(at, word, 4);
}

bool WriteText(int32_t at, const char* text, int32_t field) {
    std::string padded(text);
    padded.resize(field, ' ');
    return WriteBytesAt(at, padded.data(), field);
}

bool WriteHeader() {
    return WriteText(0x100, "SEGA 32X", 16) && WriteText(0x110, "(C)DEMO 2026.JAN", 16) &&
           WriteText(0x120, "QUILLOX ART EDITOR DEMO IMAGE", 48) &&
           WriteText(0x150, "QUILLOX ART EDITOR DEMO IMAGE", 48) &&
           WriteText(0x180, "GM 00000000-00", 14) && WriteText(0x190, "J", 16) &&
           WriteWordAt(0x1A0, 0) && WriteWordAt(kRomEndOffset, imageSize - 1) &&
           WriteWordAt(0x1A8, 0x00FF0000) && WriteWordAt(0x1AC, 0x00FFFFFF) &&
           WriteText(0x1F0, "JUE", 16);
}

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}

// Outline, white and three more keep their colours; the ten hues rotate, so
// the eight palettes of groups 0 to 7 tint the same sprites differently.
bool WritePalettes() {
    const uint32_t hues[10] = {Rgb(224, 40, 40),  Rgb(240, 144, 32), Rgb(248, 224, 64),
                               Rgb(144, 224, 96), Rgb(40, 168, 64),  Rgb(64, 200, 224),
                               Rgb(48, 96, 224),  Rgb(160, 88, 216), Rgb(248, 152, 200),
                               Rgb(136, 88, 40)};
    for (int p = 0; p < 8; p++) {
        palette pal{};
        pal.offset = paldata[p];
        pal.colors[1] = c256to32(Rgb(24, 24, 32));
        pal.colors[2] = c256to32(Rgb(248, 248, 248));
        for (int k = 0; k < 10; k++) pal.colors[3 + k] = c256to32(hues[(k + p) % 10]);
        pal.colors[13] = c256to32(Rgb(240, 200, 160));
        pal.colors[14] = c256to32(Rgb(128, 128, 136));
        pal.colors[15] = c256to32(Rgb(24, 40, 104));
        if (!WritePalette(pal)) return false;
    }
    return true;
}

// Writes the frames one after another from at on, all below limit; their
// offsets go to offsets.
bool WriteFrames(std::vector<std::unique_ptr<art>>& frames, int32_t at, int32_t limit,
                 std::vector<int32_t>& offsets) {
    for (auto& a : frames) {
        offsets.push_back(at);
        if (!WriteArt(*a, at)) return Fail("cannot write a frame");
        at = rom_pos;
    }
    return at <= limit || Fail("frames run into the next table");
}

bool WriteTable(int32_t address, const std::vector<int32_t>& offsets) {
    auto table = std::make_unique<pointer>();
    table->address = address;
    for (size_t i = 0; i < offsets.size(); i++) {
        table->entries[i] = offsets[i];
        if (!WritePointer(*table, static_cast<int32_t>(i))) return false;
    }
    return true;
}

int GroupAt(int32_t table) {
    for (int g = 0; g < 80; g++) {
        if (pdata[g] == table) return g;
    }
    return -1;
}

// The next table above at, or the end of the image.
int32_t NextTableAfter(int32_t at) {
    int32_t next = kLayoutSize;
    for (int g = 0; g < 80; g++) {
        if (pdata[g] > at && pdata[g] < next) next = pdata[g];
    }
    return next;
}

bool WriteGroup(int32_t table) {
    int32_t limit = NextTableAfter(table);
    auto frames = FramesFor(GroupAt(table), limit - table);
    if (frames.empty()) return Fail("a table has no room for a frame");
    std::vector<int32_t> offsets;
    const int32_t end = table + 4 * static_cast<int32_t>(frames.size());
    if (!WriteFrames(frames, Spread(end), Spread(limit), offsets) || !WriteTable(table, offsets)) {
        return false;
    }
    // Frames moved away no longer stop the reader.
    return Spread(end) == end || WriteWordAt(end, kEndWord);
}

// Tables at table and table + 4: see the layout note at the top.
bool WritePair(int32_t table) {
    int32_t partner = table + 4;
    int32_t limit = NextTableAfter(partner);
    std::vector<std::unique_ptr<art>> own;
    own.push_back(ToArt(*kDesigns[GroupAt(table) % 6], 0));
    auto frames = FramesFor(GroupAt(partner), limit - partner - 4 - StoredSize(*own[0]));
    if (frames.empty()) return Fail("a table pair has no room for its frames");
    std::vector<int32_t> offsets, ownOffsets;
    int32_t first = partner + 4 * static_cast<int32_t>(frames.size()) + 4;
    if (!WriteFrames(frames, Spread(first), Spread(limit), offsets) ||
        !WriteFrames(own, rom_pos, Spread(limit), ownOffsets)) {
        return false;
    }
    return WriteTable(table, ownOffsets) && WriteTable(partner, offsets) &&
           WriteWordAt(partner + 4 * static_cast<int32_t>(offsets.size()), kEndWord);
}

bool WriteTables() {
    for (int32_t at = 0; (at = NextTableAfter(at)) < kLayoutSize;) {
        if (GroupAt(at + 4) >= 0) {
            if (!WritePair(at)) return false;
            at += 4;
        } else if (!WriteGroup(at)) {
            return false;
        }
    }
    return true;
}

bool CreateBlankImage(const char* path) {
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return Fail("cannot create the output file");
    static const unsigned char zeros[65536] = {};
    bool ok = true;
    for (int32_t left = imageSize; left > 0 && ok; left -= sizeof zeros) {
        ok = std::fwrite(zeros, 1, sizeof zeros, f) == sizeof zeros;
    }
    if (std::fclose(f) != 0) ok = false;
    return ok || Fail("cannot write the output file");
}

bool BuildImage(const char* path) {
    if (!CreateBlankImage(path)) return false;
    if (!OpenRom(path)) return Fail("cannot open the output file for writing");
    if (!WriteHeader() || !WritePalettes()) return Fail("cannot write the output file");
    if (!WriteTables()) return false;
    if (lof() != imageSize) return Fail("the image came out at the wrong size");
    if (!FixRomSum(CalcCheckSum())) return Fail("cannot write the checksum");
    return std::fclose(ROM) == 0 || Fail("cannot close the output file");
}

}  // namespace

int main(int argc, char** argv) {
    int mib = 4;
    if (argc == 3) mib = std::atoi(argv[2]);
    if (argc < 2 || argc > 3 || mib < 4 || mib > kMaxMiB) {
        std::fprintf(stderr, "usage: quillox-demo-rom OUT [MIB, 4 to %d]\n", kMaxMiB);
        return 2;
    }
    imageSize = mib * 1024 * 1024;
    return BuildImage(argv[1]) ? 0 : 1;
}

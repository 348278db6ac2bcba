// The command-line tests' fixture ROM, built byte by byte, and its frames' bytes.
#include "cli_rom.h"

namespace {

// The closest neighbours lie 0x1E, or 30, bytes apart, exactly the 15 slots of 2 bytes that
// MakeCliRom writes, so no palette overwrites the next.
const int32_t kPalettes[8] = {0x55F0, 0x5614, 0x5632, 0x5650, 0x5672, 0x5694, 0x56B2, 0x56D0};

void PutTable(RomImage& image, size_t at, const std::vector<int32_t>& offsets) {
    size_t k = 0;
    for (; k < offsets.size(); k++) SetBE32(image, at + 4 * k, 0x02000000u + offsets[k]);
    // Takes one word beyond the offsets. Only the top byte may be 0xFF: the word 0xFFFFFFFF would
    // repeat entry 0 instead of ending the table.
    SetBE32(image, at + 4 * k, 0xFF000000u);
}

void PutText(RomImage& image, size_t at, const std::string& text, size_t width) {
    std::vector<uint8_t> bytes(width, ' ');
    for (size_t i = 0; i < text.size() && i < width; i++) bytes[i] = uint8_t(text[i]);
    SetBytes(image, at, bytes);
}

}  // namespace

// Slots 2 and 9 hold the same colour, so a lookup by colour that takes the lowest slot answers 2
// for both.
const uint16_t kCliSlots[16] = {0,      0x001F, 0x03E0, 0x7C00, 0x7FFF, 0x0210, 0x4010, 0x0C63,
                                0x1084, 0x03E0, 0x294A, 0x318C, 0x39CE, 0x4210, 0x14A5, 0x18C6};

std::vector<uint8_t> FrameBytes(int left, int right, int top, int bottom,
                                const std::vector<SpanBytes>& spans) {
    // Left and right are big-endian words, so -3 becomes FF FD; top and bottom are one byte and a
    // zero. Pixel counts are not checked against x1 - x0, so callers must make them agree.
    std::vector<uint8_t> b = {uint8_t(left >> 8),  uint8_t(left),
                              uint8_t(right >> 8), uint8_t(right),
                              uint8_t(top),        0,
                              uint8_t(bottom),     0};
    for (const SpanBytes& s : spans) {
        b.push_back(uint8_t(s.x0));
        b.push_back(uint8_t(s.x1));
        b.push_back(uint8_t(s.y));
        b.push_back(0);
        for (int p : s.pixels) b.push_back(uint8_t(p));
    }
    b.push_back(0);
    b.push_back(0);
    return b;
}

uint16_t SumOf(const std::vector<uint8_t>& bytes) {
    uint32_t sum = 0;
    // An odd last byte counts as the high half of a word. The header below 0x200 is left out, so
    // storing the sum at 0x18E does not change it.
    for (size_t i = 0x200; i < bytes.size(); i += 2) {
        sum += bytes[i] * 256u + (i + 1 < bytes.size() ? bytes[i + 1] : 0);
    }
    return uint16_t(sum);
}

void FixHeaderSums(RomImage& image) {
    SetBE16(image, 0x18E, SumOf(image.bytes));
    SetBE32(image, 0x1A4, uint32_t(image.bytes.size() - 1));
}

CliRom MakeCliRom() {
    CliRom rom;
    rom.image = MakeRomImage(kCliRomSize, 0);
    RomImage& im = rom.image;
    SetBytes(im, 0x100, {'S', 'E', 'G', 'A', ' ', '3', '2', 'X'});
    PutText(im, 0x120, "CLI FIXTURE DOMESTIC", 48);
    PutText(im, 0x150, "CLI FIXTURE OVERSEAS", 48);
    for (int32_t at : kPalettes) {
        for (int k = 1; k <= 15; k++) SetBE16(im, at + 2 * (k - 1), kCliSlots[k]);
    }
    std::vector<uint8_t> asym = FrameBytes(
        -3, 2, -2, 0, {{-3, 1, -2, {1, 2, 3, 4}}, {-2, 2, -1, {5, 0, 9, 1}}, {0, 2, 0, {3, 4}}});
    std::vector<uint8_t> dot = FrameBytes(0, 0, 0, 0, {{0, 1, 0, {15}}});
    rom.frameAt = {kFrameArea, kFrameArea + 0x100};
    SetBytes(im, rom.frameAt[0], asym);
    SetBytes(im, rom.frameAt[1], dot);
    // Groups 2 and 10 wait until after the loop, because the end word of group 1 or 9 lands on
    // their first word.
    for (int g = 0; g < 80; g++) {
        if (g == 0 || g == 16) {
            PutTable(im, kGroupTables[g], {rom.frameAt[0], rom.frameAt[0]});
        } else if (g == 5) {
            PutTable(im, kGroupTables[g], {rom.frameAt[0], rom.frameAt[1]});
        } else if (g != 2 && g != 10) {
            PutTable(im, kGroupTables[g], {rom.frameAt[1]});
        }
    }
    // Groups 1 and 2, 9 and 10 have tables 4 bytes apart: the second one's
    // words follow the first one's only word.
    PutTable(im, kGroupTables[2], {rom.frameAt[1]});
    PutTable(im, kGroupTables[10], {rom.frameAt[1]});
    // Comes last, as the sum covers the frames and tables written above.
    FixHeaderSums(im);
    return rom;
}

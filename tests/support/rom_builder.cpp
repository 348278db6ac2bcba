// Fixture ROM images built byte by byte, and the group table written out for tests.
#include "support/rom_builder.h"

#include <cstdio>
#include <cstdlib>

#include "support/byte_order.h"

// Builds ROM images in memory and writes them to a file for a test to open. MakeRomImage fixes the
// size; the setters overwrite bytes in place and do not grow the image. They call Need before
// touching it, so a wrong offset ends the program with a message.
const uint32_t kGroupTables[80] = {
    0x0804BC, 0x0914DC, 0x0914E0, 0x0AACCC, 0x0B459C, 0x0D0270, 0x0D58D4, 0x0DFD24, 0x0F965C,
    0x0FDD78, 0x0FDD7C, 0x100078, 0x103C84, 0x1079B4, 0x108FBC, 0x10A6F4, 0x0804BC, 0x10DFAC,
    0x10FC0C, 0x1113A0, 0x115424, 0x117B04, 0x118298, 0x118EF4, 0x119D00, 0x1212A0, 0x1245DC,
    0x1287C4, 0x128FD8, 0x12B334, 0x12BBF4, 0x12E8EC, 0x130194, 0x130B38, 0x131228, 0x136F28,
    0x13E250, 0x1409E0, 0x14BAD0, 0x15540C, 0x158810, 0x16FC58, 0x16A598, 0x179104, 0x17C344,
    0x181E18, 0x186B30, 0x18AACC, 0x192E40, 0x1A6D0C, 0x1B1664, 0x1B3AAC, 0x1B9C5C, 0x1BA240,
    0x1BA4D8, 0x1BB8A4, 0x1CE0B8, 0x1CF7F8, 0x1D4C74, 0x1E12FC, 0x1E7B1C, 0x1E8E60, 0x1E9B28,
    0x1EBF38, 0x1F576C, 0x2034B4, 0x206E2C, 0x209F40, 0x20E234, 0x20FE38, 0x213314, 0x214C3C,
    0x2181F4, 0x21A0F0, 0x22071C, 0x229210, 0x2375CC, 0x23846C, 0x23B2EC, 0x23CD7C,
};

static void Need(const RomImage& image, size_t at, size_t count) {
    // Comparing at first keeps the subtraction from wrapping, and at + count, which could
    // overflow, is avoided. In 16 bytes, two bytes at 14 fit, but at 15 only one is left.
    if (at <= image.bytes.size() && count <= image.bytes.size() - at) return;
    std::fprintf(stderr, "fixture: %zu bytes at 0x%zX lie outside an image of %zu bytes\n", count,
                 at, image.bytes.size());
    std::abort();
}

RomImage MakeRomImage(size_t size, uint8_t fill) {
    RomImage image;
    image.bytes.assign(size, fill);
    return image;
}

void SetBytes(RomImage& image, size_t at, std::initializer_list<uint8_t> bytes) {
    // Naming the vector type picks the other overload; passing the list on would call this one
    // again.
    SetBytes(image, at, std::vector<uint8_t>(bytes));
}

void SetBytes(RomImage& image, size_t at, const std::vector<uint8_t>& bytes) {
    Need(image, at, bytes.size());
    for (size_t i = 0; i < bytes.size(); i++) image.bytes[at + i] = bytes[i];
}

void SetBE16(RomImage& image, size_t at, uint16_t value) {
    // Checked ahead of PutBE16, whose at() would throw without naming the offset.
    Need(image, at, 2);
    PutBE16(image.bytes, at, value);
}

void SetBE32(RomImage& image, size_t at, uint32_t value) {
    Need(image, at, 4);
    PutBE32(image.bytes, at, value);
}

void WriteRomImage(const RomImage& image, const TempFile& file) {
    if (WriteBytes(file.path, image.bytes)) return;
    std::fprintf(stderr, "fixture: cannot write %s\n", file.path.c_str());
    std::abort();
}

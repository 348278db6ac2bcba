#include "support/rom_builder.h"

#include <cstdio>
#include <cstdlib>

#include "support/byte_order.h"

static void Need(const RomImage& image, size_t at, size_t count) {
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
    SetBytes(image, at, std::vector<uint8_t>(bytes));
}

void SetBytes(RomImage& image, size_t at, const std::vector<uint8_t>& bytes) {
    Need(image, at, bytes.size());
    for (size_t i = 0; i < bytes.size(); i++) image.bytes[at + i] = bytes[i];
}

void SetBE16(RomImage& image, size_t at, uint16_t value) {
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

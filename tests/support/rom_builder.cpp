#include "support/rom_builder.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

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
    SetBytes(image, at, {uint8_t(value >> 8), uint8_t(value)});
}

void SetBE32(RomImage& image, size_t at, uint32_t value) {
    SetBytes(image, at,
             {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)});
}

// Names stay unique across test programs running side by side.
static std::string FreshTempPath() {
    static std::atomic<unsigned> counter{0};
    static const unsigned run = std::random_device{}();
    std::filesystem::path dir = std::filesystem::temp_directory_path();
    std::string name =
        "quillox-test-" + std::to_string(run) + "-" + std::to_string(counter++) + ".bin";
    return (dir / name).string();
}

TempFile::TempFile() : path(FreshTempPath()) {}

TempFile::~TempFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void WriteRomImage(const RomImage& image, const TempFile& file) {
    FILE* f = std::fopen(file.path.c_str(), "wb");
    bool ok = f != nullptr &&
              std::fwrite(image.bytes.data(), 1, image.bytes.size(), f) == image.bytes.size();
    if (f != nullptr && std::fclose(f) != 0) ok = false;
    if (ok) return;
    std::fprintf(stderr, "fixture: cannot write %s\n", file.path.c_str());
    std::abort();
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    unsigned char piece[65536];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, f)) > 0)
        bytes.insert(bytes.end(), piece, piece + got);
    std::fclose(f);
    return bytes;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t at, size_t count) {
    if (at >= bytes.size()) return {};
    size_t take = bytes.size() - at < count ? bytes.size() - at : count;
    return std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + take);
}

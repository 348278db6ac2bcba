// Fixture ROM images assembled byte by byte and written to a temporary file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "support/files.h"

// A test fixture image assembled byte by byte: a block of a fixed size,
// filled in at offsets, then written to a temporary file for the code under
// test to open. Putting bytes outside the block is a mistake in the fixture
// and aborts the test program.
struct RomImage {
    std::vector<uint8_t> bytes;
};

// size bytes, all of them fill.
RomImage MakeRomImage(size_t size, uint8_t fill = 0);

void SetBytes(RomImage& image, size_t at, std::initializer_list<uint8_t> bytes);
void SetBytes(RomImage& image, size_t at, const std::vector<uint8_t>& bytes);
// Big-endian numbers, as the ROM stores them.
void SetBE16(RomImage& image, size_t at, uint16_t value);
void SetBE32(RomImage& image, size_t at, uint32_t value);

// The pointer table offsets of the 80 art groups, as the editor knows them,
// written out here so that fixtures do not take them from the code under
// test. Group 16 shares group 0's table.
extern const uint32_t kGroupTables[80];

// Writes the image to file.path, replacing what was there.
void WriteRomImage(const RomImage& image, const TempFile& file);

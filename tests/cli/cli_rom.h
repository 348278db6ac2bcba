// The command-line tests' small fixture ROM: header, palettes, tables and placed frames.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/rom_builder.h"

// A small ROM image for the command-line tool, built byte by byte: the
// cartridge header with "SEGA", names and a right checksum, the 15 stored
// slots of every palette offset, and at every group's table offset a table
// that names frames placed behind the tables.

// One span of a frame as the file stores it.
struct SpanBytes {
    int x0, x1, y;
    std::vector<int> pixels;  // x1 - x0 of them
};
std::vector<uint8_t> FrameBytes(int left, int right, int top, int bottom,
                                const std::vector<SpanBytes>& spans);

// The frames the fixture places and which groups list them.
struct CliRom {
    RomImage image;
    // Where the fixture's frames were put, by their number below.
    std::vector<int32_t> frameAt;
};

constexpr int32_t kCliRomSize = 0x240000;
constexpr int32_t kFrameArea = 0x23E000;  // behind the last table

// Frame 0 "asym": left -3, right 2, top -2, bottom 0, spans of slots 1..5
// over three rows, one pixel of slot 9 whose colour equals slot 2's.
// Frame 1 "dot": one pixel of slot 15 at (0, 0).
// Every group lists frame 1 except: group 5 lists frames 0 and 1, groups 0
// and 16 (one table) list frame 0 twice (entry 0 and entry 1).
CliRom MakeCliRom();
// The palette slots 1..15 every palette offset holds.
extern const uint16_t kCliSlots[16];

// Sets the header's checksum and end address to the file's.
void FixHeaderSums(RomImage& image);
// The checksum of the image computed here: words from 0x200, odd end high.
uint16_t SumOf(const std::vector<uint8_t>& bytes);

// A test over the small ROM, written to dir/rom.bin before it starts.
class CliRomTest : public testing::Test {
protected:
    void SetUp() override {
        rom = MakeCliRom();
        path = dir / "rom.bin";
        WriteBytes(path, rom.image.bytes);
    }
    TempDir dir;
    CliRom rom;
    std::string path;
};

// The end-to-end run's fixture ROM.
#pragma once
// The ROM the end-to-end run edits, built byte by byte: group 1, frame 0 is
// an 8 x 6 sprite at (0, 0)..(7, 5) in slots 1..3; every other group shows a
// 2 x 2 sprite. Frames lie behind the last pointer table; all palettes share
// one run of 15 distinct colours. The run paints one stroke in slot 5 across
// row 2 at magnification 3.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/rom_builder.h"

constexpr size_t kImageSize = 0x240000;
constexpr uint32_t kBase = 0x02000000;  // the address of file offset 0 in a pointer entry
constexpr int kGroup = 1, kWidth = 8, kHeight = 6;
constexpr int kPaintSlot = 5, kStrokeRow = 2, kStrokeFrom = 1, kStrokeTo = 5;
constexpr int kMag = 3;
constexpr int kSlipX = 3, kSlipY = 4;  // a slip of the hand off the stroke's row

// The slot of each pixel of group 1's frame, before and after the stroke.
int FixtureIndex(int x, int y);
int StrokedIndex(int x, int y);
// The fixture's ROM colour of a slot of a group's palette.
uint16_t SlotColor(int group, int slot);
// Screen colour of a ROM colour as 0xRRGGBB: each 5-bit component times 8.
uint32_t Rgb(uint16_t rom);

RomImage Fixture();
// quillox-e2e-tool make ROM
int Make(const char* path);

// Prints the verdict of a check with `failures` mismatches; its exit code.
int Failures(int failures);
// The number of bytes that differ, the first few printed.
int CompareBytes(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want,
                 const char* what);

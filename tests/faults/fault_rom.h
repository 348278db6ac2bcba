#pragma once
// The small ROM the fault tests write to: every byte differs from its
// neighbours, so a stray write anywhere shows.
#include <cstddef>
#include <cstdint>

#include "support/rom_builder.h"

constexpr size_t kImageSize = 0x3000;
constexpr int32_t kFrameAt = 0x1000;
constexpr int32_t kTableAt = 0x0800;
constexpr int32_t kPaletteAt = 0x0A00;
constexpr int32_t kTypedAt = 0x2000;

// A frame of two spans at kFrameAt, a pointer table at kTableAt whose first
// two entries name it, and a stale header.
RomImage FixtureImage();

// The fixture's frame as stored: header, two spans of 4 pixels, end mark.
constexpr int32_t kFrameSize = 8 + 2 * (4 + 4) + 2;

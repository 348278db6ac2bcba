// The fault tests' small fixture ROM and where its frame, table and palette lie.
#pragma once
// The small ROM the fault tests write to: every byte differs from its
// neighbours, so a stray write anywhere shows.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "faults/stdio_faults.h"
#include "rom/rom_file.h"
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

// A test that arms faults over an open ROM: after it the faults are
// disarmed first, so closing the ROM cannot fail, and the ROM is closed.
class RomFaultTest : public testing::Test {
protected:
    void TearDown() override {
        DisarmStdioFaults();
        if (ROM != nullptr) std::fclose(ROM);
        ROM = nullptr;
        rom_open = false;
    }
};

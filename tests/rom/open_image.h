// The ROM tests' fixture: each test opens its own image as the ROM.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>

#include "app/main.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"
#include "support/rom_builder.h"

// Each test opens its own fixture image as the ROM and closes it again, so
// no test sees another's stream.
class RomTest : public testing::Test {
protected:
    TempFile file;

    void Open(const RomImage& image) {
        WriteRomImage(image, file);
        ASSERT_TRUE(OpenRom(file.path.c_str()));
    }

    std::vector<uint8_t> FileBytes() const { return ReadBytes(file.path); }

    // Closed before the file is removed: Windows keeps an open file.
    void TearDown() override {
        if (ROM != nullptr) std::fclose(ROM);
        ROM = nullptr;
        rom_open = false;
        rom_pos = 0;
    }
};

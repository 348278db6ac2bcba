// The question before a frame's entry is pointed at a typed address: one
// outside the file, or inside the header, a pointer table or a palette,
// where no frame can be; none inside a frame or free bytes.
#include <gtest/gtest.h>

#include <string>

#include "edit/placement.h"
#include "edit/rom_map.h"

namespace {

constexpr int64_t kLength = 0x400000;

RomMap SmallMap() {
    RomMap map;
    map.parts = {
        {RomPartKind::Header, 0, 0x200, {{-1, -1}}},
        {RomPartKind::Palette, 0x55F0, 30, {{0, -1}, {16, -1}}},
        {RomPartKind::PointerTable, 0x0804BC, 8, {{0, -1}, {16, -1}}},
        {RomPartKind::Frame, 0x0804C4, 18, {{0, 0}, {16, 0}}},
        {RomPartKind::PointerTable, 0x0AACCC, 4, {{3, -1}}},
    };
    return map;
}

TEST(Repoint, AnAddressWhereNoFrameCanBeIsAskedAbout) {
    const RomMap map = SmallMap();
    const struct {
        int64_t offset;
        const char* question;  // empty: none
    } cases[] = {
        {0x7FFFFF0,
         "Pointing the frame at 7FFFFF0 points past the end of the ROM, which is 4194304 bytes "
         "long. Point it there anyway?"},
        {kLength,
         "Pointing the frame at 400000 points past the end of the ROM, which is 4194304 bytes "
         "long. Point it there anyway?"},
        {-16,
         "Pointing the frame at FFFFFFF0 points before the start of the ROM. Point it there "
         "anyway?"},
        {0, "Pointing the frame at 000000 points into the ROM header. Point it there anyway?"},
        {0x1FF, "Pointing the frame at 0001FF points into the ROM header. Point it there anyway?"},
        {0x55F0 + 29,
         "Pointing the frame at 00560D points into the palette of group 0. Point it there "
         "anyway?"},
        {0x0804C0,
         "Pointing the frame at 0804C0 points into the pointer table of group 0. Point it there "
         "anyway?"},
        {0x0AACCC,
         "Pointing the frame at 0AACCC points into the pointer table of group 3. Point it there "
         "anyway?"},
        {0x200, ""},
        {0x55F0 + 30, ""},
        {0x0804C4, ""},  // a frame: entries may share it
        {0x0804C4 + 5, ""},
        {kLength - 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(RepointQuestion(map, c.offset, kLength), c.question);
    }
}

}  // namespace

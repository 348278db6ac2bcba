// Tests of how far the picture in a buffer reaches.
#include "gfx/opaque.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    int mag;
    int x, y;  // the one opaque buffer pixel, or -1 for none
    int64_t maxX, maxY;
};

// The reach counts blocks by their top-left pixel only: a pixel inside a
// block but off its corner is no art pixel at that magnification.
TEST(FarthestOpaque, CountsArtPixelsByTheirBlocksTopLeftPixel) {
    const Case cases[] = {
        {"nothing opaque", 1, -1, -1, 0, 0},
        {"1:1, right and low", 1, 6, 3, 6, 3},
        {"at 3, a block's corner", 3, 6, 3, 2, 1},
        {"at 3, inside a block", 3, 7, 4, 0, 0},
        {"at 8, one block over the whole buffer", 8, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBuffer buf;
        buf.Init(7, 5);
        if (c.x >= 0) buf.SetPixel(c.x, c.y, 0x102030);
        const OpaqueReach reach = FarthestOpaque(buf, c.mag);
        EXPECT_EQ(reach.maxX, c.maxX);
        EXPECT_EQ(reach.maxY, c.maxY);
        buf.Delete();
    }
    EXPECT_FALSE(IsOpaque(-1));
    EXPECT_FALSE(IsOpaque(static_cast<int32_t>(pcolor)));
    EXPECT_TRUE(IsOpaque(0));
}

}  // namespace

// The onion skin over the canvas's pixels, and the preview's frame steps.
#include "edit/onion_skin.h"

#include <gtest/gtest.h>

#include "edit/playback.h"
#include "rom/quillox_palette.h"

namespace {

TEST(OnionSkin, FaintIsHalfwayToTheTransparentGreyPerChannel) {
    EXPECT_EQ(FaintColor(0x000000), 0x646464u);
    EXPECT_EQ(FaintColor(0xFFFFFF), 0xE3E3E3u);
    EXPECT_EQ(FaintColor(0xF80010), 0xE0646Cu);
    EXPECT_EQ(FaintColor(pcolor), pcolor);
}

// A 4 x 3 view over an under-picture read from its pixel (1, 1) on: only the
// view's transparent pixels over opaque ones change; grid lines and opaque
// pixels stay, and so does what lies outside the part or the picture.
TEST(OnionSkin, ShowsUnderTheTransparentPixelsOfThePartOnly) {
    FrameBuffer view, under;
    view.Init(4, 3);
    under.Init(4, 3);
    view.SetPixel(0, 0, 0x646464);  // a grid line
    view.SetPixel(1, 0, 0x0000F8);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y) under.SetPixel(x, y, 0x00F800);
    }
    under.SetPixel(3, 2, pcolor);
    OverlayOnion(view, {0, 0, 3, 3}, under, 1, 1);
    const uint32_t faint = FaintColor(0x00F800);
    const uint32_t want[3][4] = {
        {0x646464, 0x0000F8, faint, pcolor},
        {faint, faint, pcolor, pcolor},
        {pcolor, pcolor, pcolor, pcolor},
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(uint32_t(view.GetPixel(x, y)), want[y][x]) << x << "," << y;
    }
    view.Delete();
    under.Delete();
}

TEST(Playback, StepsWrapRoundTheGroupAndSpeedsStayInRange) {
    EXPECT_EQ(StepFrame(0, 3, 1), 1);
    EXPECT_EQ(StepFrame(2, 3, 1), 0);
    EXPECT_EQ(StepFrame(0, 3, -1), 2);
    EXPECT_EQ(StepFrame(0, 1, 1), 0);
    EXPECT_EQ(StepFrame(5, 0, 1), 0);
    EXPECT_EQ(FrameInterval(8), 125);
    EXPECT_EQ(FrameInterval(30), 33);
    EXPECT_EQ(FrameInterval(0), 1000);
    EXPECT_EQ(FrameInterval(99), 33);
}

// The frame in the editor at 3x shown at 2x: each art pixel a 2 x 2 block.
TEST(Playback, TheEditedFrameIsResampledToThePreviewsMagnification) {
    FrameBuffer edit, picture;
    edit.Init(9, 6);
    picture.Init(8, 5);
    picture.SetPixel(7, 4, 0x123456);
    for (int y = 0; y < 3; ++y) {
        for (int x = 3; x < 6; ++x) edit.SetPixel(x, y, 0x0000F8);
    }
    DrawEditedFrame(edit, 3, picture, 2);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool ink = y < 2 && x >= 2 && x < 4;
            EXPECT_EQ(uint32_t(picture.GetPixel(x, y)), ink ? 0x0000F8u : pcolor) << x << "," << y;
        }
    }
    edit.Delete();
    picture.Delete();
}

}  // namespace

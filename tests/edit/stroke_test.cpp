// Tests of the art pixels between two mouse moves of a stroke.
#include "edit/stroke.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// One stroke segment; the name becomes the suffix of the generated test, so GoogleTest needs it
// unique and free of spaces or punctuation.
struct LineCase {
    const char* name;
    ArtPoint from, to;
};

const LineCase kLines[] = {
    {"Right", {2, 3}, {9, 3}},
    {"Left", {9, 3}, {2, 3}},
    {"Down", {4, 0}, {4, 6}},
    {"Up", {4, 6}, {4, 0}},
    {"Diagonal", {0, 0}, {5, 5}},
    {"AntiDiagonal", {5, 0}, {0, 5}},
    {"Shallow", {0, 0}, {11, 4}},
    {"ShallowBack", {11, 4}, {0, 0}},
    {"Steep", {1, 0}, {3, 13}},
    {"SteepBack", {3, 13}, {1, 0}},
    {"Neighbour", {7, 7}, {8, 8}},
    {"NegativeCoordinates", {-3, -2}, {4, 1}},
    {"AcrossTheCanvas", {0, 0}, {244, 205}},
};

class ArtLineCases : public testing::TestWithParam<LineCase> {};

TEST_P(ArtLineCases, EveryArtPixelOnceEachTouchingTheLastAndEndingAtTheNewOne) {
    const LineCase& c = GetParam();
    const std::vector<ArtPoint> line = ArtLine(c.from, c.to);
    const int dx = std::abs(c.to.x - c.from.x), dy = std::abs(c.to.y - c.from.y);
    // The start is left out, so the count equals the longer axis: Shallow spans 11 by 4 and gives
    // 11 pixels, not 12. ASSERT stops here on a wrong count, before back() could meet an empty
    // line.
    ASSERT_EQ(line.size(), size_t(dx > dy ? dx : dy));
    EXPECT_TRUE(line.back() == c.to);
    std::set<std::pair<int, int>> seen;
    // Starting from c.from makes the first pixel touch the start, which the line itself omits.
    ArtPoint last = c.from;
    for (ArtPoint p : line) {
        EXPECT_TRUE(seen.insert({p.x, p.y}).second) << p.x << "," << p.y;
        EXPECT_LE(std::abs(p.x - last.x), 1);
        EXPECT_LE(std::abs(p.y - last.y), 1);
        EXPECT_FALSE(p == c.from);
        // Never further than half a pixel from the ideal line.
        const long cross =
            long(p.x - c.from.x) * (c.to.y - c.from.y) - long(p.y - c.from.y) * (c.to.x - c.from.x);
        // Dividing cross by the longer axis gives the offset along the shorter one. For Shallow,
        // (1,0) gives 2*4 <= 11 and passes, while (1,1) gives 2*7 and fails.
        EXPECT_LE(2 * std::labs(cross), long(dx > dy ? dx : dy)) << p.x << "," << p.y;
        last = p;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ArtLineCases, testing::ValuesIn(kLines),
                         [](const testing::TestParamInfo<LineCase>& info) {
                             return std::string(info.param.name);
                         });

// Kept out of kLines because back() needs at least one pixel.
TEST(ArtLine, TheSamePointGivesNothing) {
    EXPECT_TRUE(ArtLine({3, 4}, {3, 4}).empty());
}

TEST(ArtLine, AShallowLineTakesTheNearestRowInEachColumn) {
    // Three rows of seven columns, stored row by row. The ideal row is x/3, so column 2 (0.67)
    // rounds to row 1; column 0 stays blank as the start.
    std::string grid(3 * 7, '.');
    for (ArtPoint p : ArtLine({0, 0}, {6, 2})) grid[p.y * 7 + p.x] = '#';
    EXPECT_EQ(grid.substr(0, 7), ".#.....");
    EXPECT_EQ(grid.substr(7, 7), "..###..");
    EXPECT_EQ(grid.substr(14, 7), ".....##");
}

}  // namespace

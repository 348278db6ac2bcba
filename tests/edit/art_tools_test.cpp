// The artist's tools over art pixels of a magnified picture.
#include "edit/art_tools.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "rom/quillox_palette.h"

namespace {

// No two characters may share a colour here: ReadArt looks a character up by its colour, so a
// duplicate would be read back as the wrong one.
const std::map<char, uint32_t> kInks = {
    {'.', pcolor}, {'r', 0x0000F8}, {'g', 0x00F800}, {'b', 0xF80000}, {'w', 0xF8F8F8}};

// at() throws for a character missing from the table, so a typing slip in a picture fails the test
// instead of painting some default colour.
uint32_t Ink(char c) {
    return kInks.at(c);
}

// The picture's art pixels as mag x mag blocks from art pixel at, drawn
// pixel by pixel, clipped at the buffer's edges.
void DrawArt(FrameBuffer& buf, int mag, ArtPoint at, const std::vector<std::string>& rows) {
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const uint32_t color = Ink(rows[y][x]);
            for (int r = 0; r < mag; ++r) {
                for (int c = 0; c < mag; ++c) {
                    buf.SetPixel((at.x + int(x)) * mag + c, (at.y + int(y)) * mag + r, color);
                }
            }
        }
    }
}

// The art pixels from at as characters: '?' for a block whose pixels are
// not all of one known colour.
std::vector<std::string> ReadArt(const FrameBuffer& buf, int mag, ArtPoint at, int w, int h) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            // The block's top-left pixel stands for the whole block; a colour that is not in kInks
            // leaves the name at '?'.
            const int32_t first = buf.GetPixel((at.x + x) * mag, (at.y + y) * mag);
            char name = '?';
            for (const auto& [c, color] : kInks) {
                if (uint32_t(first) == color) name = c;
            }
            for (int r = 0; r < mag; ++r) {
                for (int c = 0; c < mag; ++c) {
                    const int32_t p = buf.GetPixel((at.x + x) * mag + c, (at.y + y) * mag + r);
                    // A pixel read as -1 is skipped, so a block cut by the buffer's edge is judged
                    // by the part of it that exists.
                    if (p != -1 && p != first) name = '?';
                }
            }
            row += name;
        }
        rows.push_back(row);
    }
    return rows;
}

// A copy, not a view, so it still holds the old contents after a tool has drawn into the buffer.
// The size_t cast comes first to keep the product out of int arithmetic.
std::vector<unsigned char> Bytes(const FrameBuffer& buf) {
    return {buf.data, buf.data + size_t(buf.width) * buf.height * 4};
}

// Two transparent patches lie here. The larger one winds from (2,0) down to (3,3), and the smaller
// is (4,1) with (4,2). They touch only diagonally, at (3,3) and (4,2), so a fill that stepped
// across corners would leak from one into the other. Red likewise stands in three separate places.
const std::vector<std::string> kPicture = {
    "rr.gg",
    "r..g.",
    "..bb.",
    "r...r",
};

// Runs each test below once per magnification in the suite at the end. Pictures are written and
// compared in art pixels, so one expected result serves each magnification, and a block painted
// only in part shows up as '?'.
class Magnified : public testing::TestWithParam<int> {
protected:
    // A buffer holding exactly the picture: its edges are the buffer's.
    void SetUp() override {
        mag = GetParam();
        buf.Init(5 * mag, 4 * mag);
        DrawArt(buf, mag, {0, 0}, kPicture);
    }
    void TearDown() override { buf.Delete(); }
    std::vector<std::string> Picture() { return ReadArt(buf, mag, {0, 0}, 5, 4); }

    int mag = 1;
    FrameBuffer buf;
};

TEST_P(Magnified, FillTakesTheFourConnectedArtPixelsOfTheClickedColourToTheEdges) {
    EXPECT_TRUE(FillArea(buf, mag, {1, 1}, Ink('w')));
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "rrwgg",
                             "rwwg.",
                             "wwbb.",
                             "rwwwr",
                         }));
    // The seed lies in the smaller patch, so only (4,1) and (4,2) turn blue. The green fill after
    // it takes the three joined reds at the top left and leaves the two in the bottom corners.
    EXPECT_TRUE(FillArea(buf, mag, {4, 2}, Ink('b')));
    EXPECT_TRUE(FillArea(buf, mag, {0, 0}, Ink('g')));
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "ggwgg",
                             "gwwgb",
                             "wwbbb",
                             "rwwwr",
                         }));
}

TEST_P(Magnified, FillOrReplaceWithTheColourAlreadyThereChangesNothing) {
    const std::vector<unsigned char> before = Bytes(buf);
    EXPECT_FALSE(FillArea(buf, mag, {2, 2}, Ink('b')));
    EXPECT_FALSE(ReplaceColor(buf, mag, {0, 0}, Ink('r')));
    // Column 5 is one past the last and column -1 one before the first: a start outside the
    // picture must return false and write nothing, which the byte comparison confirms.
    EXPECT_FALSE(FillArea(buf, mag, {5, 0}, Ink('w')));
    EXPECT_FALSE(FillArea(buf, mag, {-1, 0}, Ink('w')));
    EXPECT_EQ(Bytes(buf), before);
}

TEST_P(Magnified, ReplaceTakesEveryArtPixelOfTheColourConnectedOrNot) {
    // The clicked red at (4,3) has no red neighbour, yet the other four reds must change with it.
    EXPECT_TRUE(ReplaceColor(buf, mag, {4, 3}, Ink('b')));
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "bb.gg",
                             "b..g.",
                             "..bb.",
                             "b...b",
                         }));
}

TEST_P(Magnified, BoxesOutlinedFilledAndOfOnePixel) {
    FrameBuffer box;
    box.Init(7 * mag, 5 * mag);
    // The corners come in reverse order, (5,3) before (1,1), and must still give columns 1 to 5
    // and rows 1 to 3. The next box has equal corners and paints the single art pixel (3,2) in the
    // hollow middle, whose other pixels must stay transparent.
    DrawShape(box, mag, {0, 0}, {ShapeKind::kBox, {5, 3}, {1, 1}}, Ink('r'));
    DrawShape(box, mag, {0, 0}, {ShapeKind::kBox, {3, 2}, {3, 2}}, Ink('g'));
    DrawShape(box, mag, {0, 0}, {ShapeKind::kFilledBox, {6, 0}, {6, 4}}, Ink('b'));
    DrawShape(box, mag, {0, 0}, {ShapeKind::kBox, {0, 4}, {4, 4}}, Ink('w'));
    EXPECT_EQ(ReadArt(box, mag, {0, 0}, 7, 5), (std::vector<std::string>{
                                                   "......b",
                                                   ".rrrrrb",
                                                   ".r.g.rb",
                                                   ".rrrrrb",
                                                   "wwwww.b",
                                               }));
    box.Clear();
    DrawShape(box, mag, {0, 0}, {ShapeKind::kFilledBox, {4, 3}, {1, 1}}, Ink('g'));
    EXPECT_EQ(ReadArt(box, mag, {0, 0}, 7, 5), (std::vector<std::string>{
                                                   ".......",
                                                   ".gggg..",
                                                   ".gggg..",
                                                   ".gggg..",
                                                   ".......",
                                               }));
    box.Delete();
}

TEST_P(Magnified, FlipsMirrorAnOddSizedSpriteWithinItsOpaqueBox) {
    const std::vector<std::string> sprite = {
        ".......", "..rg...", "..b....", "..bbw..", ".......",
    };
    FrameBuffer art;
    art.Init(7 * mag, 5 * mag);
    DrawArt(art, mag, {0, 0}, sprite);
    // True mirrors left to right. The opaque pixels span columns 2 to 4, so column x goes to 6 -
    // x: the red at 2 lands on 4 and the green at 3 stays.
    EXPECT_TRUE(FlipArt(art, mag, true));
    EXPECT_EQ(ReadArt(art, mag, {0, 0}, 7, 5), (std::vector<std::string>{
                                                   ".......",
                                                   "...gr..",
                                                   "....b..",
                                                   "..wbb..",
                                                   ".......",
                                               }));
    // A second mirroring restores the sprite, so the top-to-bottom flip that follows starts from
    // the original. There row y goes to 4 - y, swapping rows 1 and 3.
    EXPECT_TRUE(FlipArt(art, mag, true));
    EXPECT_TRUE(FlipArt(art, mag, false));
    EXPECT_EQ(ReadArt(art, mag, {0, 0}, 7, 5), (std::vector<std::string>{
                                                   ".......",
                                                   "..bbw..",
                                                   "..b....",
                                                   "..rg...",
                                                   ".......",
                                               }));
    art.Clear();
    // A cleared buffer has no opaque pixel to flip, which is reported as no change.
    EXPECT_FALSE(FlipArt(art, mag, true));
    art.Delete();
}

struct Octant {
    const char* name;
    ArtPoint to;
};

// From (6, 6) into each of the eight octants, and along the axes.
const Octant kOctants[] = {
    {"EastNorthEast", {12, 3}},  {"NorthNorthEast", {8, 0}},  {"NorthNorthWest", {4, 0}},
    {"WestNorthWest", {0, 4}},   {"WestSouthWest", {0, 8}},   {"SouthSouthWest", {5, 12}},
    {"SouthSouthEast", {9, 12}}, {"EastSouthEast", {12, 10}}, {"East", {12, 6}},
    {"North", {6, 0}},
};

TEST_P(Magnified, LinesInEveryOctantJoinTheirEndsWithOnePixelAStep) {
    for (const Octant& o : kOctants) {
        FrameBuffer line;
        line.Init(13 * mag, 13 * mag);
        DrawShape(line, mag, {0, 0}, {ShapeKind::kLine, {6, 6}, o.to}, Ink('r'));
        const std::vector<std::string> drawn = ReadArt(line, mag, {0, 0}, 13, 13);
        int painted = 0;
        for (const std::string& row : drawn) {
            for (char c : row) {
                painted += c == 'r';
                EXPECT_TRUE(c == 'r' || c == '.') << o.name;
            }
        }
        const int dx = std::abs(o.to.x - 6), dy = std::abs(o.to.y - 6);
        // A line takes one art pixel for each step along its longer axis, plus the starting one.
        // To (12, 3) the distances are 6 and 3, so 7 are painted.
        EXPECT_EQ(painted, (dx > dy ? dx : dy) + 1) << o.name;
        EXPECT_EQ(drawn[6][6], 'r') << o.name;
        EXPECT_EQ(drawn[o.to.y][o.to.x], 'r') << o.name;
        line.Delete();
    }
}

// The picture at the bottom-right corner of an editing buffer, the view
// scrolled as far as it goes, where at magnification 8 the last art row is
// cut to 2 pixels; the click is placed on the image of the canvas.
TEST_P(Magnified, AClickOnTheScrolledCanvasFillsTheArtPixelUnderIt) {
    FrameBuffer edit;
    edit.Init(245, 206, 3);
    const int32_t cols = ArtColumns(edit, mag), rows = ArtRows(edit, mag);
    const ArtPoint at = {cols - 7, rows - 6};
    // The blue frame closes the picture in, so the transparent pixels inside it do not connect
    // with the empty canvas around it.
    DrawArt(edit, mag, at, {"bbbbbbb", "brr.ggb", "br..g.b", "b..bb.b", "br...rb", "bbbbbbb"});
    const ArtPoint view = {std::max(0, cols - 245 / mag), std::max(0, rows - 206 / mag)};
    // Aims at the rightmost pixel column and top pixel row of the block for picture cell (2, 2).
    // At magnification 8 there are 92 x 78 art pixels, at is (85, 72) and view is (62, 53), so px
    // is 25 * 8 + 7 = 207 and py is 21 * 8 = 168. Dividing by 8 and adding the view gives (87,
    // 74), which is at plus 2.
    const int px = (at.x + 2 - view.x) * mag + mag - 1, py = (at.y + 2 - view.y) * mag;
    const CanvasSpot spot = SpotOnImage(px, py, 245, 206, mag, view);
    ASSERT_TRUE(spot.inside);
    EXPECT_TRUE(FillArea(edit, mag, spot.art, Ink('w')));
    EXPECT_EQ(ReadArt(edit, mag, at, 7, 6),
              (std::vector<std::string>{"bbbbbbb", "brrwggb", "brwwg.b", "bwwbb.b", "brwwwrb",
                                        "bbbbbbb"}));
    // The first fill must not have crossed the frame. The second starts outside it and must reach
    // the far ends of the top and left edges, while the bottom-right corner keeps the frame's
    // blue.
    EXPECT_EQ(uint32_t(edit.GetPixel(0, 0)), pcolor);
    EXPECT_TRUE(FillArea(edit, mag, {0, 0}, Ink('g')));
    EXPECT_EQ(uint32_t(edit.GetPixel(edit.width - 1, edit.height - 1)), Ink('b'));
    EXPECT_EQ(uint32_t(edit.GetPixel(edit.width - 1, 0)), Ink('g'));
    EXPECT_EQ(uint32_t(edit.GetPixel(0, edit.height - 1)), Ink('g'));
    edit.Delete();
}

// At 1 a block is a single pixel, 3 divides the 735 x 618 editing buffer into whole blocks, and 8
// leaves cut blocks at its right and bottom edges.
INSTANTIATE_TEST_SUITE_P(Magnifications, Magnified, testing::Values(1, 3, 8),
                         [](const testing::TestParamInfo<int>& info) {
                             return "x" + std::to_string(info.param);
                         });

// view is the art pixel shown at the image's top-left corner. With magnification 8 and view (20,
// 30), pointer (15, 16) gives 20 + 15 / 8 = 21 and 30 + 16 / 8 = 32.
struct SpotCase {
    int mag;
    ArtPoint view;
    int px, py;
    bool inside;
    ArtPoint art;
};

// The pointer's pixel counted from the image's top-left pixel: the two
// frame pixels before it and the pixel past the last column are outside.
const SpotCase kSpots[] = {
    {1, {0, 0}, 0, 0, true, {0, 0}},         {1, {0, 0}, 244, 205, true, {244, 205}},
    {1, {0, 0}, 245, 10, false, {245, 10}},  {1, {0, 0}, 10, 206, false, {10, 206}},
    {1, {0, 0}, -1, -2, false, {-1, -2}},    {2, {10, 5}, 5, 3, true, {12, 6}},
    {3, {0, 0}, 4, 7, true, {1, 2}},         {3, {0, 0}, -1, 0, false, {-1, 0}},
    {4, {3, 1}, 7, 8, true, {4, 3}},         {8, {20, 30}, 15, 16, true, {21, 32}},
    {8, {20, 30}, 244, 205, true, {50, 55}},
};

TEST(CanvasSpot, TheArtPixelUnderThePointerAtEveryMagnification) {
    for (const SpotCase& c : kSpots) {
        const CanvasSpot spot = SpotOnImage(c.px, c.py, 245, 206, c.mag, c.view);
        EXPECT_EQ(spot.inside, c.inside) << c.mag << ": " << c.px << "," << c.py;
        // The art pixel is compared for outside spots too. Pointer -1 at magnification 3 must give
        // -1, so the division has to round down; rounding toward zero would give 0.
        EXPECT_EQ(spot.art.x, c.art.x) << c.mag << ": " << c.px << "," << c.py;
        EXPECT_EQ(spot.art.y, c.art.y) << c.mag << ": " << c.px << "," << c.py;
    }
}

struct SnapCase {
    ArtPoint to, snapped;
};

const SnapCase kSnaps[] = {
    {{20, 12}, {20, 10}}, {{12, 20}, {10, 20}}, {{20, 17}, {20, 20}}, {{3, 4}, {3, 3}},
    {{10, 10}, {10, 10}}, {{5, 25}, {10, 25}},  {{0, 14}, {0, 10}},   {{16, 0}, {20, 0}},
};

TEST(SnapTo45, EndsOnTheNearestMultipleOf45Degrees) {
    for (const SnapCase& c : kSnaps) {
        const ArtPoint p = SnapTo45({10, 10}, c.to);
        EXPECT_TRUE(p == c.snapped) << c.to.x << "," << c.to.y << " gave " << p.x << "," << p.y;
    }
}

}  // namespace

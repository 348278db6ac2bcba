// Tests of the undo history.
// The undo history: what a step keeps, how undo and redo swap it with the
// picture and the palette, at the same and at another magnification, and
// the memory it may take.
#include "edit/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/framebuffer.h"
#include "rom/quillox_palette.h"
#include "support/pix_fixtures.h"

namespace {

const Legend kArt = {{'r', 0x0000F8}, {'g', 0x00F800}, {'b', 0xF80000}, {'w', 0xF8F8F8}};

// Draws art pixels as mag x mag blocks, '.' as the transparent colour; a
// blank leaves the art pixel as it is.
void DrawArt(FrameBuffer& buf, int mag, const std::vector<std::string>& rows) {
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] == ' ') continue;
            const uint32_t color = rows[r][c] == '.' ? pcolor : kArt.at(rows[r][c]);
            for (int k = 0; k < mag; ++k) {
                for (int l = 0; l < mag; ++l)
                    buf.SetPixel(int(c) * mag + l, int(r) * mag + k, color);
            }
        }
    }
}

// The picture as a fresh buffer of the same size holds it, byte by byte.
std::vector<unsigned char> Drawn(const FrameBuffer& like, int mag,
                                 const std::vector<std::string>& rows) {
    FrameBuffer buf;
    buf.Init(like.width, like.height);
    DrawArt(buf, mag, rows);
    std::vector<unsigned char> bytes(buf.data, buf.data + buf.width * buf.height * 4);
    buf.Delete();
    return bytes;
}

std::vector<unsigned char> BytesOf(const FrameBuffer& buf) {
    return std::vector<unsigned char>(buf.data, buf.data + buf.width * buf.height * 4);
}

void Fill(FrameBuffer& buf, uint32_t color) {
    for (int y = 0; y < buf.height; ++y) {
        for (int x = 0; x < buf.width; ++x) buf.SetPixel(x, y, color);
    }
}

class HistoryTest : public testing::Test {
protected:
    void SetUp() override {
        buf.Init(15, 12);  // 5 x 4 art pixels at magnification 3
        pal = MakePalette({0x001F, 0x03E0, 0x7C00});
    }
    void TearDown() override { buf.Delete(); }

    // One step that draws `after` over what the buffer holds.
    bool Step(int mag, const std::vector<std::string>& after) {
        BeginStep(h, buf, mag, {}, pal);
        DrawArt(buf, mag, after);
        return EndStep(h, buf, mag, {}, pal);
    }

    History h;
    FrameBuffer buf;
    palette pal;
};

const std::vector<std::string> kBefore = {
    "rr...",
    "rg...",
    ".....",
    ".....",
};
const std::vector<std::string> kAfter = {
    "rr...",
    "rgbb.",
    "..w..",
    ".....",
};

TEST_F(HistoryTest, UndoAndRedoSwapTheChangedArtPixels) {
    DrawArt(buf, 3, kBefore);
    ASSERT_TRUE(Step(3, kAfter));
    EXPECT_TRUE(CanUndo(h));
    EXPECT_FALSE(CanRedo(h));

    HistoryChange change = Undo(h, buf, 3, {}, pal);
    EXPECT_TRUE(change.done);
    EXPECT_TRUE(change.pixels);
    EXPECT_FALSE(change.palette);
    EXPECT_EQ(BytesOf(buf), Drawn(buf, 3, kBefore));
    EXPECT_FALSE(CanUndo(h));
    EXPECT_TRUE(CanRedo(h));

    EXPECT_TRUE(Redo(h, buf, 3, {}, pal).done);
    EXPECT_EQ(BytesOf(buf), Drawn(buf, 3, kAfter));
    EXPECT_FALSE(Redo(h, buf, 3, {}, pal).done);
    EXPECT_EQ(BytesOf(buf), Drawn(buf, 3, kAfter));
}

TEST_F(HistoryTest, AStepKeepsOnlyTheRectangleItChanged) {
    DrawArt(buf, 3, kBefore);
    ASSERT_TRUE(Step(3, kAfter));
    ASSERT_EQ(h.undo.size(), 1u);
    const HistoryStep& step = h.undo.back();
    EXPECT_EQ(step.left, 2);
    EXPECT_EQ(step.top, 1);
    EXPECT_EQ(step.columns, 2);
    EXPECT_EQ(step.rows, 2);
    EXPECT_EQ(step.pixels.size(), 4u);
    EXPECT_EQ(step.slots, 0);
}

// One art pixel changed at each corner, at a magnification that fills the
// buffer with whole blocks and at one that leaves part blocks at its edges,
// with the frame's origin inside the buffer and at its corner.
TEST_F(HistoryTest, AStepsRectangleIsTheOnePixelChangedAtEveryCorner) {
    struct Case {
        int mag;
        int column, row;  // in the buffer's blocks
        ArtOrigin origin;
    };
    const Case cases[] = {
        {3, 0, 0, {}}, {3, 4, 0, {}}, {3, 0, 3, {}},     {3, 4, 3, {}},
        {4, 3, 2, {}}, {4, 0, 2, {}}, {3, 4, 3, {2, 1}}, {4, 0, 0, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mag " << c.mag << " block " << c.column << "," << c.row
                                        << " origin " << c.origin.x << "," << c.origin.y);
        History history;
        Fill(buf, pcolor);
        BeginStep(history, buf, c.mag, c.origin, pal);
        std::vector<std::string> rows(static_cast<size_t>(c.row) + 1, "");
        rows.back() = std::string(static_cast<size_t>(c.column), ' ') + "w";
        DrawArt(buf, c.mag, rows);
        ASSERT_TRUE(EndStep(history, buf, c.mag, c.origin, pal));
        const HistoryStep& step = history.undo.back();
        EXPECT_EQ(step.left, c.column - c.origin.x);
        EXPECT_EQ(step.top, c.row - c.origin.y);
        EXPECT_EQ(step.columns, 1);
        EXPECT_EQ(step.rows, 1);
        ASSERT_TRUE(Undo(history, buf, c.mag, c.origin, pal).done);
        EXPECT_EQ(buf.GetPixel(c.column * c.mag, c.row * c.mag), int32_t(pcolor));
    }
}

// A shift's step, taken from the picture before it, is the one a read of
// the shifted buffer gives: across the edges, past them, at a
// magnification with part blocks at the edges, and of a picture with
// nothing in it.
TEST_F(HistoryTest, AShiftsStepIsTheOneTheShiftedBufferGives) {
    struct Case {
        int mag;
        int32_t dx, dy;
    };
    const Case cases[] = {{3, 1, 0}, {3, -1, 0}, {3, 0, 1}, {3, 0, -1}, {3, 2, -1},
                          {3, 5, 0}, {3, 0, -9}, {4, 1, 0}, {4, -1, 1}, {4, 0, -1}};
    for (const bool empty : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mag " << c.mag << " by " << c.dx << "," << c.dy
                                            << (empty ? " empty" : ""));
            Fill(buf, pcolor);
            if (!empty) DrawArt(buf, c.mag, {"rr..w", "rg...", ".....", "b...g"});
            FrameBuffer copy;
            copy.Init(buf.width, buf.height);
            std::copy(buf.data, buf.data + buf.width * buf.height * 4, copy.data);
            History byShift, byRead;
            BeginStep(byShift, buf, c.mag, {1, 2}, pal);
            BeginStep(byRead, copy, c.mag, {1, 2}, pal);
            ShiftBuf(buf, c.dx * c.mag, c.dy * c.mag);
            ShiftBuf(copy, c.dx * c.mag, c.dy * c.mag);
            const bool kept = EndShiftStep(byShift, c.dx, c.dy, pal);
            EXPECT_EQ(kept, EndStep(byRead, copy, c.mag, {1, 2}, pal));
            EXPECT_EQ(kept, !empty);
            if (kept) {
                const HistoryStep &a = byShift.undo.back(), &b = byRead.undo.back();
                EXPECT_EQ(a.left, b.left);
                EXPECT_EQ(a.top, b.top);
                EXPECT_EQ(a.columns, b.columns);
                EXPECT_EQ(a.rows, b.rows);
                EXPECT_EQ(a.pixels, b.pixels);
            }
            copy.Delete();
        }
    }
}

TEST_F(HistoryTest, AChangeThatChangesNothingIsNoStepAndKeepsRedo) {
    DrawArt(buf, 3, kBefore);
    ASSERT_TRUE(Step(3, kAfter));
    Undo(h, buf, 3, {}, pal);
    EXPECT_FALSE(Step(3, {"r"}));  // paints what is there
    EXPECT_TRUE(CanRedo(h));
    EXPECT_FALSE(CanUndo(h));
}

TEST_F(HistoryTest, ANewStepDropsWhatCouldBeRedone) {
    ASSERT_TRUE(Step(3, {"r"}));
    ASSERT_TRUE(Step(3, {"rg"}));
    Undo(h, buf, 3, {}, pal);
    ASSERT_TRUE(CanRedo(h));
    ASSERT_TRUE(Step(3, {"rb"}));
    EXPECT_FALSE(CanRedo(h));
    Undo(h, buf, 3, {}, pal);
    Undo(h, buf, 3, {}, pal);
    EXPECT_EQ(BytesOf(buf), Drawn(buf, 3, {"."}));
}

TEST_F(HistoryTest, StepsAreUndoneNewestFirst) {
    ASSERT_TRUE(Step(3, {"r"}));
    ASSERT_TRUE(Step(3, {" g"}));
    ASSERT_TRUE(Step(3, {"", "  b"}));
    Undo(h, buf, 3, {}, pal);
    EXPECT_EQ(BytesOf(buf), Drawn(buf, 3, {"rg"}));
    Undo(h, buf, 3, {}, pal);
    EXPECT_EQ(BytesOf(buf), Drawn(buf, 3, {"r"}));
    Redo(h, buf, 3, {}, pal);
    Redo(h, buf, 3, {}, pal);
    EXPECT_EQ(BytesOf(buf), Drawn(buf, 3, {"rg", "..b"}));
}

TEST_F(HistoryTest, APaletteChangeIsUndoneSlotBySlotWithThePicture) {
    DrawArt(buf, 3, kBefore);
    BeginStep(h, buf, 3, {}, pal);
    pal.colors[2] = 0x1234;
    DrawArt(buf, 3, {"", ".w"});  // the picture drawn again in the new colour
    ASSERT_TRUE(EndStep(h, buf, 3, {}, pal));
    EXPECT_EQ(h.undo.back().slots, 1 << 2);

    pal.colors[5] = 0x0555;  // a later change the step knows nothing of
    HistoryChange change = Undo(h, buf, 3, {}, pal);
    EXPECT_TRUE(change.palette);
    EXPECT_TRUE(change.pixels);
    EXPECT_EQ(pal.colors[2], 0x03E0);
    EXPECT_EQ(pal.colors[5], 0x0555);
    EXPECT_EQ(BytesOf(buf), Drawn(buf, 3, kBefore));
    Redo(h, buf, 3, {}, pal);
    EXPECT_EQ(pal.colors[2], 0x1234);
}

TEST_F(HistoryTest, APaletteChangeAloneIsAStepWithoutPixels) {
    BeginStep(h, buf, 3, {}, pal);
    pal.colors[0] = 0x7FFF;
    ASSERT_TRUE(EndStep(h, buf, 3, {}, pal));
    HistoryChange change = Undo(h, buf, 3, {}, pal);
    EXPECT_TRUE(change.palette);
    EXPECT_FALSE(change.pixels);
    EXPECT_EQ(pal.colors[0], MakePalette({}).colors[0]);
}

// A zoom draws the same art pixels as larger blocks; the step is undone in
// those blocks.
TEST_F(HistoryTest, UndoAfterAZoomDrawsThePictureAtTheNewMagnification) {
    DrawArt(buf, 3, kBefore);
    ASSERT_TRUE(Step(3, kAfter));
    buf.Clear();
    DrawArt(buf, 4, kAfter);
    Undo(h, buf, 4, {}, pal);
    EXPECT_EQ(BytesOf(buf), Drawn(buf, 4, kBefore));
    buf.Clear();
    DrawArt(buf, 2, kBefore);
    Redo(h, buf, 2, {}, pal);
    EXPECT_EQ(BytesOf(buf), Drawn(buf, 2, kAfter));
}

// At magnification 8 the 15 x 12 buffer holds 2 x 2 art pixels: the rest of
// the step falls outside and the picture keeps what fits.
TEST_F(HistoryTest, UndoAtAMagnificationThatCutsTheStepDrawsWhatFits) {
    DrawArt(buf, 3, kBefore);
    ASSERT_TRUE(Step(3, kAfter));
    Undo(h, buf, 3, {}, pal);
    buf.Clear();
    DrawArt(buf, 8, kBefore);
    Redo(h, buf, 8, {}, pal);
    EXPECT_EQ(BytesOf(buf), Drawn(buf, 8, {"rr", "rg"}));
    buf.Clear();
    DrawArt(buf, 3, {"rr", "rg"});
    Undo(h, buf, 3, {}, pal);
    Redo(h, buf, 3, {}, pal);
    // What lay outside at magnification 8 comes back as lost, not as it was.
    EXPECT_EQ(BytesOf(buf), Drawn(buf, 3, kBefore));
}

TEST_F(HistoryTest, AStepBegunAtOneMagnificationAndEndedAtAnotherIsDropped) {
    BeginStep(h, buf, 3, {}, pal);
    DrawArt(buf, 4, {"r"});
    EXPECT_FALSE(EndStep(h, buf, 4, {}, pal));
    EXPECT_FALSE(CanUndo(h));
}

TEST_F(HistoryTest, UndoDuringAnOpenStepEndsItAndUndoesIt) {
    DrawArt(buf, 3, kBefore);
    BeginStep(h, buf, 3, {}, pal);
    DrawArt(buf, 3, kAfter);
    EXPECT_TRUE(CanUndo(h));
    EXPECT_TRUE(Undo(h, buf, 3, {}, pal).done);
    EXPECT_EQ(BytesOf(buf), Drawn(buf, 3, kBefore));
    EXPECT_FALSE(h.open);
    EXPECT_TRUE(CanRedo(h));
}

TEST_F(HistoryTest, ACancelledStepRecordsNothing) {
    BeginStep(h, buf, 3, {}, pal);
    DrawArt(buf, 3, kAfter);
    CancelStep(h);
    EXPECT_FALSE(EndStep(h, buf, 3, {}, pal));
    EXPECT_FALSE(CanUndo(h));
}

TEST_F(HistoryTest, ClearingForgetsEveryStep) {
    ASSERT_TRUE(Step(3, {"r"}));
    ASSERT_TRUE(Step(3, {"g"}));
    Undo(h, buf, 3, {}, pal);
    BeginStep(h, buf, 3, {}, pal);
    ClearHistory(h);
    EXPECT_FALSE(CanUndo(h));
    EXPECT_FALSE(CanRedo(h));
    EXPECT_EQ(h.bytes, 0u);
    EXPECT_FALSE(Undo(h, buf, 3, {}, pal).done);
    EXPECT_EQ(BytesOf(buf), Drawn(buf, 3, {"r"}));
}

// Whether the picture differs from the one last read or saved, through a
// table of histories: each row a run of actions and the answer after it.
TEST_F(HistoryTest, UnsavedChangesFollowThePictureAgainstTheOneLastReadOrSaved) {
    struct Case {
        const char* name;
        std::string actions;  // p: paint step, c: colour-only step, s: save,
                              // u: undo, r: redo, x: the frame read again
        bool unsaved;
    };
    const Case cases[] = {
        {"as read", "", false},
        {"a paint", "p", true},
        {"a paint undone", "pu", false},
        {"a paint undone and redone", "pur", true},
        {"a colour change only", "c", false},
        {"a colour change undone", "cu", false},
        {"a paint and a colour change, the colour undone", "pcu", true},
        {"saved", "ps", false},
        {"saved, then a colour change", "psc", false},
        {"saved, then painted", "psp", true},
        {"saved, painted, undone back to the save", "pspu", false},
        {"saved, undone past the save", "psu", true},
        {"saved, undone past it and redone", "psur", false},
        {"saved, undone, another paint in its place", "psup", true},
        {"saved, undone, another paint, that undone too", "psupu", true},
        {"saved twice", "psps", false},
        {"read again after a paint", "px", false},
        {"read again, then an undo of nothing", "pxu", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearHistory(h);
        buf.Clear();
        uint32_t shade = 1;
        for (char a : c.actions) {
            if (a == 'p') {
                BeginStep(h, buf, 3, {}, pal);
                buf.SetPixel(0, 0, 0x010101 * shade++);
                ASSERT_TRUE(EndStep(h, buf, 3, {}, pal));
            } else if (a == 'c') {
                BeginStep(h, buf, 3, {}, pal);
                pal.colors[4] = int16_t(pal.colors[4] + 1);
                buf.SetPixel(3, 3, 0x020202 * shade++);  // the pixels of the slot redrawn
                ASSERT_TRUE(EndStep(h, buf, 3, {}, pal, false));
            } else if (a == 's') {
                MarkSaved(h);
            } else if (a == 'u') {
                Undo(h, buf, 3, {}, pal);
            } else if (a == 'r') {
                Redo(h, buf, 3, {}, pal);
            } else if (a == 'x') {
                ClearHistory(h);
            }
        }
        EXPECT_EQ(HasUnsavedChanges(h), c.unsaved);
    }
}

TEST_F(HistoryTest, AChangeThatChangesNothingLeavesNothingUnsaved) {
    DrawArt(buf, 3, kBefore);
    EXPECT_FALSE(Step(3, {"r"}));
    EXPECT_FALSE(HasUnsavedChanges(h));
}

// Each step repaints the whole 735 x 618 editing buffer.
TEST(HistoryMemory, HundredFullCanvasStepsAtMagnificationThreeStayWithin32MiB) {
    FrameBuffer big;
    big.Init(245, 206, 3);
    palette pal = MakePalette({});
    History h;
    for (int i = 0; i < 100; ++i) {
        BeginStep(h, big, 3, {}, pal);
        Fill(big, i % 2 ? 0x0000F8 : 0x00F800);
        ASSERT_TRUE(EndStep(h, big, 3, {}, pal));
    }
    EXPECT_EQ(h.undo.size(), 100u);
    EXPECT_LE(h.bytes, size_t{32} << 20);
    EXPECT_GE(h.bytes, size_t{100} * 245 * 206 * 4);  // the pixels themselves are counted
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(Undo(h, big, 3, {}, pal).done);
    EXPECT_EQ(big.GetPixel(734, 617), int32_t(pcolor));
    EXPECT_EQ(h.redo.size(), 100u);
    big.Delete();
}

// At magnification 1 a full-canvas step takes 1.8 MB: the budget keeps the
// newest 17 of 30 and the picture goes back no further than the oldest kept.
TEST(HistoryMemory, PastTheBudgetTheOldestStepsGoFirst) {
    FrameBuffer big;
    big.Init(245, 206, 3);
    palette pal = MakePalette({});
    History h;
    for (uint32_t i = 1; i <= 30; ++i) {
        BeginStep(h, big, 1, {}, pal);
        Fill(big, i);
        ASSERT_TRUE(EndStep(h, big, 1, {}, pal));
        ASSERT_LE(h.bytes, kHistoryBudget);
    }
    const size_t kept = h.undo.size();
    EXPECT_LT(kept, 30u);
    EXPECT_GE(kept, 17u);
    while (CanUndo(h)) Undo(h, big, 1, {}, pal);
    EXPECT_EQ(big.GetPixel(0, 0), int32_t(30 - kept));
    EXPECT_EQ(big.GetPixel(734, 617), int32_t(30 - kept));
    while (CanRedo(h)) Redo(h, big, 1, {}, pal);
    EXPECT_EQ(big.GetPixel(300, 300), 30);
    big.Delete();
}

TEST(HistoryMemory, ASmallerBudgetKeepsFewerSteps) {
    FrameBuffer small;
    small.Init(4, 4);
    palette pal = MakePalette({});
    History h;
    h.budget = 3 * (sizeof(HistoryStep) + 16 * 4);
    for (uint32_t i = 1; i <= 5; ++i) {
        BeginStep(h, small, 1, {}, pal);
        Fill(small, i);
        ASSERT_TRUE(EndStep(h, small, 1, {}, pal));
    }
    EXPECT_EQ(h.undo.size(), 3u);
    EXPECT_LE(h.bytes, h.budget);
    small.Delete();
}

// Steps dropped past the budget still count: undoing every kept step does
// not reach the picture as read, nor, once the save's own step is gone,
// the picture as saved.
TEST(HistoryMemory, StepsDroppedPastTheBudgetStillCountAsUnsaved) {
    FrameBuffer small;
    small.Init(4, 4);
    palette pal = MakePalette({});
    History h;
    h.budget = 3 * (sizeof(HistoryStep) + 16 * 4);
    const auto paint = [&](uint32_t color) {
        BeginStep(h, small, 1, {}, pal);
        Fill(small, color);
        ASSERT_TRUE(EndStep(h, small, 1, {}, pal));
    };
    for (uint32_t i = 1; i <= 5; ++i) paint(i);
    ASSERT_EQ(h.undo.size(), 3u);
    while (CanUndo(h)) Undo(h, small, 1, {}, pal);
    EXPECT_TRUE(HasUnsavedChanges(h));

    while (CanRedo(h)) Redo(h, small, 1, {}, pal);
    MarkSaved(h);
    for (uint32_t i = 6; i <= 9; ++i) paint(i);
    while (CanUndo(h)) Undo(h, small, 1, {}, pal);
    EXPECT_TRUE(HasUnsavedChanges(h));
    small.Delete();
}

// One step larger than the whole budget is dropped at once; the picture it
// made is still not the one read.
TEST(HistoryMemory, AStepLargerThanTheBudgetStillCountsAsUnsaved) {
    FrameBuffer small;
    small.Init(4, 4);
    palette pal = MakePalette({});
    History h;
    h.budget = 1;
    BeginStep(h, small, 1, {}, pal);
    Fill(small, 7);
    EndStep(h, small, 1, {}, pal);
    EXPECT_FALSE(CanUndo(h));
    EXPECT_TRUE(HasUnsavedChanges(h));
    MarkSaved(h);
    EXPECT_FALSE(HasUnsavedChanges(h));
    small.Delete();
}

}  // namespace

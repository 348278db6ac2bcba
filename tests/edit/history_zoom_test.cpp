// Undo and redo on a frame whose box lies right of and below the origin, so
// that a zoom (a capture and a render) that grows the box moves the whole
// picture in the buffer: every kind of step, undone and redone after zooms
// in and out, gives back the picture in the frame's own art coordinates.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "edit/history.h"
#include "gfx/art-buf.h"
#include "support/pix_fixtures.h"

namespace {

using Shown = std::map<std::pair<int32_t, int32_t>, int16_t>;

// The editor's picture as the frame a capture makes of it.
class Editor {
public:
    Editor() {
        buf.Init(735, 618, 3);
        pal = MakePalette(kTestSlots);
        // Slots 1..3 at x = 6..8 of row 4, slot 4 at (7, 5): art pixel (0, 0)
        // is drawn at art-column 6, art-row 4.
        a->left = 6;
        a->right = 8;
        a->top = 4;
        a->bottom = 5;
        a->spans[0] = span{6, 9, 4, {1, 2, 3}};
        a->spans[1] = span{7, 8, 5, {4}};
        a->lastSpan = 1;
        ArtToBuf(*a, pal, buf, mag);
    }
    ~Editor() { buf.Delete(); }

    ArtOrigin Origin() const { return RenderOrigin(*a); }
    void Begin() { BeginStep(h, buf, mag, Origin(), pal); }
    void End() { EndStep(h, buf, mag, Origin(), pal); }
    void Undo() { ::Undo(h, buf, mag, Origin(), pal); }
    void Redo() { ::Redo(h, buf, mag, Origin(), pal); }

    void Zoom(int to) {
        ASSERT_TRUE(BufToArt(*a, pal, buf, mag));
        mag = to;
        ArtToBuf(*a, pal, buf, mag);
    }

    // Paints art pixel (x, y) of the frame with slot (-1: transparent).
    void Paint(int32_t x, int32_t y, int slot) {
        const uint32_t color = slot < 0 ? pcolor : c32to256(pal.colors[slot]);
        DrawArtPixel(buf, x + Origin().x, y + Origin().y, color, mag);
    }

    Shown Picture() {
        auto copy = std::make_unique<art>(*a);
        EXPECT_TRUE(BufToArt(*copy, pal, buf, mag));
        Shown shown;
        for (const DrawnPixel& p : DrawnPixels(*copy)) {
            if (p.index != 0) shown[{p.x, p.y}] = p.index;
        }
        return shown;
    }

    std::unique_ptr<art> a = std::make_unique<art>();
    FrameBuffer buf;
    palette pal;
    int mag = 3;
    History h;
};

struct StepKind {
    const char* name;
    std::function<void(Editor&)> make;
};

// Each makes one step as the window does: begin, change, end.
const std::vector<StepKind> kSteps = {
    // A stroke left of the box and above it, which a capture encloses.
    {"stroke",
     [](Editor& e) {
         e.Begin();
         e.Paint(-3, 1, 9);
         e.Paint(-2, 1, 9);
         e.End();
     }},
    {"erase",
     [](Editor& e) {
         e.Begin();
         e.Paint(7, 4, -1);
         e.End();
     }},
    {"shift left",
     [](Editor& e) {
         e.Begin();
         ShiftBuf(e.buf, -2 * e.mag, 0);
         e.End();
     }},
    {"shift down",
     [](Editor& e) {
         e.Begin();
         ShiftBuf(e.buf, 0, e.mag);
         e.End();
     }},
    // An import draws from the buffer's top-left corner.
    {"import",
     [](Editor& e) {
         e.Begin();
         for (int c = 0; c < 3; c++) DrawArtPixel(e.buf, c, 0, c32to256(e.pal.colors[5]), e.mag);
         e.End();
     }},
    // A paste puts a block of pixels where the user points.
    {"paste",
     [](Editor& e) {
         e.Begin();
         for (int y = 0; y < 2; y++) {
             for (int x = 0; x < 3; x++) e.Paint(1 + x, 2 + y, 10 + x);
         }
         e.End();
     }},
    // A colour change captures, changes the slot and draws again.
    {"palette",
     [](Editor& e) {
         e.Begin();
         e.Paint(2, 3, 11);
         ASSERT_TRUE(BufToArt(*e.a, e.pal, e.buf, e.mag));
         e.pal.colors[2] = 0x1234;
         ArtToBuf(*e.a, e.pal, e.buf, e.mag);
         e.End();
     }},
};

}  // namespace

TEST(HistoryAcrossZooms, EveryKindOfStepIsUndoneAndRedoneOnAMovedFrame) {
    const std::vector<std::vector<int>> zooms = {{4}, {2}, {8, 1}, {1, 5, 3}};
    for (const StepKind& kind : kSteps) {
        for (const std::vector<int>& path : zooms) {
            SCOPED_TRACE(testing::Message()
                         << kind.name << ", zoomed " << path.size() << " times to " << path.back());
            Editor e;
            const Shown before = e.Picture();
            const palette palBefore = e.pal;
            kind.make(e);
            const Shown after = e.Picture();
            ASSERT_NE(after, before);
            for (int to : path) e.Zoom(to);
            EXPECT_EQ(e.Picture(), after) << "the zoom keeps the edit";
            e.Undo();
            EXPECT_EQ(e.Picture(), before);
            EXPECT_EQ(e.pal.colors[2], palBefore.colors[2]);
            e.Zoom(3);
            e.Redo();
            EXPECT_EQ(e.Picture(), after);
            e.Undo();
            EXPECT_EQ(e.Picture(), before) << "a second undo after the redo";
        }
    }
}

// The steps of several zooms apart are each undone in turn.
TEST(HistoryAcrossZooms, StepsOfDifferentMagnificationsUndoNewestFirst) {
    Editor e;
    const Shown first = e.Picture();
    e.Begin();
    e.Paint(-4, 0, 7);
    e.End();
    const Shown second = e.Picture();
    e.Zoom(5);
    e.Begin();
    ShiftBuf(e.buf, e.mag, 0);
    e.End();
    e.Zoom(2);
    e.Undo();
    EXPECT_EQ(e.Picture(), second);
    e.Zoom(7);
    e.Undo();
    EXPECT_EQ(e.Picture(), first);
}

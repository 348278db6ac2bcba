// Win32 tests of the status bar: the menu hints and where it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "res/resource.h"
#include "ui/dlg_main.h"
#include "ui/main_state.h"
#include "win32/main/main_fixture.h"

namespace {

using StatusBar = MainWindowTest;

void Select(HWND hMain, int id, UINT flags) {
    SendMessageA(hMain, WM_MENUSELECT, MAKEWPARAM(id, flags), 0);
}

TEST_F(StatusBar, MenuHintsFollowTheHighlightedItemAndReturnToReady) {
    struct Case {
        int id;
        const char* hint;
    };
    // The About item has to stay last, because the loop over items without a hint expects its text
    // to be still showing.
    const Case cases[] = {
        {IDM_OPEN, "Opens a Quillox ROM for editing"},
        {IDM_EXIT, "Closes the program"},
        {IDC_ZOOM_IN, "Zoom in on the current art"},
        {IDC_ZOOM_OUT, "Zoom out from the current art"},
        {IDM_GRID, "Toggles grid-lines used to edit the current art"},
        {IDC_SAVE_ART, "Saves current art back into ROM"},
        {IDC_EXPORT_BITMAP, "Exports current art to a bitmap file"},
        {IDC_EXPORT_PIXELS, "Exports current art to a file as raw pixel data"},
        {IDC_IMPORT_BITMAP, "Imports a bitmap file into the current art"},
        {IDC_IMPORT_PIXELS, "Imports raw pixel data from file into the current art"},
        {IDM_ABOUT, "Views info about Quillox Art Editor"},
    };
    for (const Case& c : cases) {
        Select(hMain, c.id, MF_HILITE);
        EXPECT_STREQ(status, c.hint) << c.id;
    }
    // Items without a hint keep the one shown before.
    for (int id : {IDM_SHIFT_UP, IDM_IMPORT_SC}) {
        Select(hMain, id, MF_HILITE);
        EXPECT_STREQ(status, "Views info about Quillox Art Editor");
    }
    // Without MF_HILITE the hint becomes a single space, even for an item that has one; Ready
    // returns when the menu loop ends.
    Select(hMain, IDM_OPEN, 0);
    EXPECT_STREQ(status, " ");
    SendMessageA(hMain, WM_EXITMENULOOP, FALSE, 0);
    EXPECT_STREQ(status, "Ready");
}

TEST_F(StatusBar, TheToolsItemsHaveHintsToo) {
    for (int id = IDM_TOOL_PENCIL; id <= IDM_TOOL_PICK; ++id) {
        Select(hMain, id, MF_HILITE);
        EXPECT_NE(std::string(status), "Ready") << id;
        // Short enough to end before the tool's name at the bar's right.
        EXPECT_LE(strlen(status), 56u) << id;
    }
    Select(hMain, IDM_TOOL_FILL, MF_HILITE);
    EXPECT_STREQ(status, "Fills an area of one colour; Shift+click replaces it");
    Select(hMain, IDM_PLAY_FRAMES, MF_HILITE);
    EXPECT_STREQ(status, "Plays the frames of the current group in a window");
}

// The current tool's name is drawn left of the coordinates' separator.
TEST_F(StatusBar, NamesTheCurrentTool) {
    auto toolField = [this] {
        Compose();
        std::vector<uint32_t> field;
        for (int y = shotHeight - 21; y < shotHeight; ++y) {
            for (int x = shotWidth - 170; x < shotWidth - 107; ++x) field.push_back(At(x, y));
        }
        return field;
    };
    const std::vector<uint32_t> pencil = toolField();
    EXPECT_NE(std::count(pencil.begin(), pencil.end(), 0u), 0) << "no text drawn";
    Command(IDM_TOOL_RECT, 1);
    EXPECT_NE(toolField(), pencil);
    Command(IDM_TOOL_PENCIL, 1);
    EXPECT_EQ(toolField(), pencil);
}

// Read from the painted bar: the lines above it, its face and separator.
TEST_F(StatusBar, IsDrawnAlongTheBottomOfTheClientArea) {
    Compose();
    // The bar takes the last 21 rows, so bar is its top row and bar - 1 the line directly above
    // it.
    const int bar = shotHeight - 21;
    EXPECT_EQ(At(10, bar - 1), 0xAAA6A7u);
    EXPECT_EQ(At(10, bar - 2), 0xFFFFFFu);
    EXPECT_EQ(At(10, bar - 3), 0xE4DFDCu);
    EXPECT_EQ(At(10, bar - 4), 0xF2EDEAu);
    EXPECT_EQ(At(shotWidth - 50, bar + 1), 0xF8F3F0u);
    // The separator's column still has the face colour at bar + 1 and changes at bar + 2, so the
    // line starts one row lower.
    EXPECT_EQ(At(shotWidth - 106, bar + 2), 0xE4DFDCu);
    EXPECT_EQ(At(shotWidth - 106, bar + 1), 0xF8F3F0u);
    // Some text was drawn at the left, in the default black.
    bool ink = false;
    // One black pixel anywhere in this area is enough, which keeps the check independent of the
    // font's glyph shapes.
    for (int y = bar + 1; y < shotHeight; ++y) {
        for (int x = 4; x < 60; ++x) ink = ink || At(x, y) == 0;
    }
    EXPECT_TRUE(ink);
}

}  // namespace

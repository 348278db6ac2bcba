// After every palette write, undo and redo the ROM holds what the editor
// shows: an undo of a change kept in the editor writes the palette again
// once the session has written it, and a palette written through one group
// is what every group of the same offset shows and writes afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "rom/quillox_palette.h"
#include "win32/safety/safety_window.h"

namespace {

constexpr size_t kPalette = 0x55F0;  // groups 0, 8 and 16 to 79

class PaletteInRom : public SafetyTest {
protected:
    // A new colour for the slot of the selected group, the save question
    // answered.
    void ChangeSlot(int slot, int red, int green, int blue, int answer) {
        const std::vector<ModalSeen> met = Command(
            hMain, IDC_COLOR_BOX0 + slot, STN_DBLCLK,
            WithErrorBoxes({{"Color", PickColor(red, green, blue)},
                            {"Error", PressButton(answer), TextHas("save these changes")}}));
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        ASSERT_EQ(met.size(), 2u) << Describe(met);
    }
    // Another group, as a click on its row; unsaved art is not saved.
    void SelectGroup(int group) {
        SendDlgItemMessageA(hMain, IDC_GROUP_LIST, LB_SETCURSEL, group, 0);
        const std::vector<ModalSeen> met =
            Command(hMain, IDC_GROUP_LIST, LBN_SELCHANGE,
                    {{kEditor, PressButton(IDNO), TextHas("not saved")}});
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
    }
    uint16_t InRom(int slot) const { return BE16(ReadBytes(rom), kPalette + 2 * (slot - 1)); }
    // Slots 1..15 of the group as the editor shows them are in the ROM.
    void ExpectRomShows(int group) const {
        const Bytes now = ReadBytes(rom);
        for (int slot = 1; slot <= 15; slot++) {
            EXPECT_EQ(BE16(now, kPalette + 2 * (slot - 1)), uint16_t(palettes[group].colors[slot]))
                << "slot " << slot;
        }
        EXPECT_EQ(StrayChanges(before, now, {{kPalette, 30}}), std::vector<size_t>());
    }
};

TEST_F(PaletteInRom, UndoAndRedoLeaveTheRomShowingWhatTheEditorShows) {
    const uint16_t slot3 = InRom(3), slot4 = InRom(4);
    ChangeSlot(3, 255, 0, 0, IDNO);
    EXPECT_EQ(ReadBytes(rom), before);
    ChangeSlot(4, 0, 255, 0, IDYES);
    EXPECT_EQ(InRom(3), 0x001F) << "the write carries slot 3's new colour";
    EXPECT_EQ(InRom(4), 0x03E0);

    const struct {
        int command;
        uint16_t slot3, slot4;
    } steps[] = {
        {IDM_UNDO, 0x001F, slot4},  {IDM_UNDO, slot3, slot4},  {IDM_REDO, 0x001F, slot4},
        {IDM_REDO, 0x001F, 0x03E0}, {IDM_UNDO, 0x001F, slot4},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.command == IDM_UNDO ? "undo" : "redo");
        const std::vector<ModalSeen> met = Command(hMain, s.command, 0, WithErrorBoxes({}));
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        EXPECT_TRUE(met.empty()) << Describe(met);
        EXPECT_EQ(uint16_t(palettes[0].colors[3]), s.slot3);
        EXPECT_EQ(uint16_t(palettes[0].colors[4]), s.slot4);
        ExpectRomShows(0);
    }
}

// Group 17 and group 0 share the palette at 0x55F0.
TEST_F(PaletteInRom, APaletteWrittenThroughOneGroupIsWhatItsSharersShowAndWrite) {
    SelectGroup(17);
    std::vector<int16_t> slot2;
    for (const palette& p : palettes) slot2.push_back(p.colors[2]);
    ChangeSlot(2, 0, 0, 255, IDYES);
    EXPECT_EQ(InRom(2), 0x7C00);
    for (int g = 0; g < 80; g++) {
        const bool shares = palettes[g].offset == int32_t(kPalette);
        EXPECT_EQ(palettes[g].colors[2], shares ? 0x7C00 : slot2[g]) << "group " << g;
    }

    SelectGroup(0);
    ChangeSlot(3, 255, 0, 0, IDYES);
    EXPECT_EQ(InRom(2), 0x7C00) << "group 0's old slot 2 came back";
    EXPECT_EQ(InRom(3), 0x001F);
    ExpectRomShows(0);
    ExpectRomShows(17);
}

}  // namespace

// Tests of the demo ROM: its header, its groups' sprites and its tables.
#if defined(QUILLOX_DEMO_ROM_TOOL)

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "open_image.h"
#include "rom/fix_checksum.h"
#include "rom/quillox_art.h"
#include "rom/rom_open.h"

namespace {

// The failure is recorded here, and the No that follows declines the repair.
bool NeverAsked(const char*, const char*) {
    ADD_FAILURE() << "the exit check found the header wrong";
    return false;
}

void NeverTold(const char*, const char*) {
    ADD_FAILURE() << "unexpected notice";
}

}  // namespace

class DemoRomTest : public RomTest {
protected:
    std::vector<uint8_t> bytes;

    void SetUp() override {
        // The path is quoted so that a folder name with spaces stays one argument. The tool writes
        // the image to the fixture's file, which is not opened as the ROM yet.
        std::string command =
            std::string("\"") + QUILLOX_DEMO_ROM_TOOL + "\" \"" + file.path + "\"";
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // missing image.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        bytes = FileBytes();
    }

    // The frames a group lists: entry 0 and the entries up to the first 0.
    static std::vector<int32_t> Listed(const pointer& p) {
        // Entry 0 is taken without a test for 0, so the list is never empty; entries {A, B, 0, C}
        // give {A, B}.
        std::vector<int32_t> list = {p.entries[0]};
        for (int i = 1; i < 500 && p.entries[i] != 0; i++) list.push_back(p.entries[i]);
        return list;
    }
};

TEST_F(DemoRomTest, IsAFourMiBCartridgeWithAMatchingHeader) {
    ASSERT_EQ(bytes.size(), 4u * 1024 * 1024);
    EXPECT_EQ(std::string(bytes.begin() + 0x100, bytes.begin() + 0x108), "SEGA 32X");
    EXPECT_EQ(Slice(bytes, kRomEndOffset, 4), (std::vector<uint8_t>{0x00, 0x3F, 0xFF, 0xFF}));
    // The sum is worked out here without CalcCheckSum, so a mistake shared by the tool and the
    // editor would still show. The size asserted above is even, which keeps i + 1 in range.
    uint16_t sum = 0;
    for (size_t i = 0x200; i < bytes.size(); i += 2)
        sum = uint16_t(sum + bytes[i] * 256 + bytes[i + 1]);
    EXPECT_EQ(Slice(bytes, kRomSumOffset, 2),
              (std::vector<uint8_t>{uint8_t(sum >> 8), uint8_t(sum)}));

    ASSERT_TRUE(OpenRom(file.path.c_str()));
    CheckRomSum(NeverAsked, NeverTold);
}

TEST_F(DemoRomTest, EveryGroupListsSpritesInAllFifteenColours) {
    ASSERT_TRUE(OpenRom(file.path.c_str()));
    auto a = std::make_unique<art>();
    for (int g = 0; g < 80; g++) {
        SCOPED_TRACE(testing::Message() << "group " << g);
        // These gather over all frames of the group: a single frame need not show every colour, a
        // negative position or a split row.
        std::set<int> colours;
        bool negative = false, rowOfSeveralSpans = false;
        std::vector<int32_t> frames = Listed(pointers[g]);
        for (int32_t offset : frames) {
            // The offset is checked before InitArt reads from it; frames must lie beyond the first
            // 0x200 bytes and inside the file.
            ASSERT_GT(offset, 0x200);
            ASSERT_LT(offset, static_cast<int32_t>(bytes.size()));
            InitArt(*a, offset);
            int pixels = 0;
            // lastSpan is the index of the last span, not a count, hence the <=.
            for (int s = 0; s <= a->lastSpan; s++) {
                const span& sp = a->spans[s];
                for (int k = 0; k < sp.xEnd - sp.xStart; k++) {
                    // The comma keeps both actions under the if, so a pixel of value 0 counts
                    // neither as a colour nor as a pixel.
                    if (sp.pixels[k] != 0) colours.insert(sp.pixels[k]), pixels++;
                }
                negative |= sp.xStart < 0 && sp.y < 0;
                // Spans of one row are recognised only when they follow each other in the list; s
                // > 0 keeps the index valid.
                rowOfSeveralSpans |= s > 0 && a->spans[s - 1].y == sp.y;
            }
            EXPECT_GT(pixels, 0) << "frame at 0x" << std::hex << offset;
        }
        EXPECT_EQ(colours.size(), 15u);
        EXPECT_TRUE(negative);
        EXPECT_TRUE(rowOfSeveralSpans);
        EXPECT_NE(palettes[g].colors[1], palettes[g].colors[2]);
    }
}

TEST_F(DemoRomTest, TablesFourBytesApartReadConsistently) {
    ASSERT_TRUE(OpenRom(file.path.c_str()));
    // An entry takes four bytes, so a table starting four bytes later begins at its neighbour's
    // second entry: {A, B, C} beside {B, C}.
    for (int first : {1, 9}) {
        std::vector<int32_t> own = Listed(pointers[first]);
        std::vector<int32_t> partner = Listed(pointers[first + 1]);
        ASSERT_EQ(own.size(), partner.size() + 1);
        EXPECT_EQ(std::vector<int32_t>(own.begin() + 1, own.end()), partner);
    }
    EXPECT_EQ(Listed(pointers[0]), Listed(pointers[16]));
}

// A larger image: the same groups listing the same frames, each now above
// 4 MiB, a header that matches the larger file, and the same pixels.
TEST_F(DemoRomTest, LargerImagesSpreadTheSameFramesAboveFourMiB) {
    // The small image's lists and first frames are copied out first, because opening a larger ROM
    // replaces the global tables.
    ASSERT_TRUE(OpenRom(file.path.c_str()));
    std::vector<std::vector<int32_t>> small;
    std::vector<std::unique_ptr<art>> firstFrames;
    for (int g = 0; g < 80; g++) {
        small.push_back(Listed(pointers[g]));
        firstFrames.push_back(std::make_unique<art>());
        InitArt(*firstFrames.back(), small.back()[0]);
    }
    for (int mib : {8, 32}) {
        SCOPED_TRACE(std::to_string(mib) + " MiB");
        TempFile large;
        const std::string command = std::string("\"") + QUILLOX_DEMO_ROM_TOOL + "\" \"" +
                                    large.path + "\" " + std::to_string(mib);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::vector<uint8_t> image = ReadBytes(large.path);
        ASSERT_EQ(image.size(), size_t(mib) * 1024 * 1024);
        // The header stores the last address: 0x007FFFFF for 8 MiB and 0x01FFFFFF for 32 MiB.
        const uint32_t end = uint32_t(image.size() - 1);
        EXPECT_EQ(Slice(image, kRomEndOffset, 4),
                  (std::vector<uint8_t>{uint8_t(end >> 24), uint8_t(end >> 16), uint8_t(end >> 8),
                                        uint8_t(end)}));
        ASSERT_TRUE(OpenRom(large.path.c_str()));
        CheckRomSum(NeverAsked, NeverTold);
        auto a = std::make_unique<art>();
        for (int g = 0; g < 80; g++) {
            const std::vector<int32_t> listed = Listed(pointers[g]);
            ASSERT_EQ(listed.size(), small[g].size()) << "group " << g;
            // Each listed offset is checked, but pixels are compared only for the first frame of
            // each group.
            for (int32_t offset : listed) EXPECT_GE(offset, 4 * 1024 * 1024) << "group " << g;
            InitArt(*a, listed[0]);
            const art& before = *firstFrames[g];
            // Equal span counts must be certain before the loop indexes both frames with the same
            // k.
            ASSERT_EQ(a->lastSpan, before.lastSpan) << "group " << g;
            for (int k = 0; k <= a->lastSpan; k++) {
                const span& now = a->spans[k];
                const span& was = before.spans[k];
                // This has to be fatal: the pixel comparison below takes its width from the new
                // span and reads that many pixels from the old one.
                ASSERT_EQ(std::vector<int16_t>({now.xStart, now.xEnd, now.y}),
                          std::vector<int16_t>({was.xStart, was.xEnd, was.y}))
                    << "group " << g << ", span " << k;
                EXPECT_TRUE(
                    std::equal(now.pixels, now.pixels + (now.xEnd - now.xStart), was.pixels))
                    << "group " << g << ", span " << k;
            }
        }
    }
}

#endif

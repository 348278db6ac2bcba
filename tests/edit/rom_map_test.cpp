// Tests of the ROM map and the range check of a save.
// The map of what lies where in the ROM and the range check of a save:
// which known bytes a write would overwrite, told in the words of the
// question the window asks.
#include "edit/rom_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/placement.h"
#include "rom/open_image.h"
#include "rom/quillox_art.h"
#include "rom/quillox_pointer.h"

namespace {

constexpr uint32_t kBase = 0x02000000;
constexpr uint32_t kRomSize = 0x240000;
constexpr uint32_t kTable0 = 0x0804BC;  // group 0's, also group 16's
constexpr uint32_t kFrameA = 0x0804C4;  // right behind group 0's two entries
constexpr uint32_t kFrameB = 0x0804D6;  // right behind frame A
constexpr uint32_t kTable3 = 0x0AACCC;
constexpr uint32_t kFrameC = 0x0AACD4;
constexpr uint32_t kTable5 = 0x0D0270;  // one entry and an end word
constexpr uint32_t kTable7 = 0x0DFD24;
constexpr uint32_t kCutFrame = kRomSize - 6;  // its header runs off the end
constexpr uint32_t kFree = 0x0A0000;
constexpr uint32_t kOldCopy = kFree + 0x100;  // a frame no entry names
constexpr int64_t kFrameBytes = 18;           // 8 header + 4 + 4 pixels + 2 end mark

constexpr RomPartRef kNobody = {-1, -1};

// left 0, right 3, top 0, bottom 0, one span of four pixels, the end mark.
void PutFrame(RomImage& rom, uint32_t at, uint8_t colour) {
    SetBytes(rom, at, {0, 0, 0, 3, 0, 0, 0, 0, 0, 4, 0, 0, colour, colour, colour, colour, 0, 0});
}

RomImage MapRom() {
    RomImage rom = MakeRomImage(kRomSize);
    SetBE32(rom, kTable0, kBase + kFrameA);
    SetBE32(rom, kTable0 + 4, kBase + kFrameB);
    PutFrame(rom, kFrameA, 1);
    PutFrame(rom, kFrameB, 2);
    // Group 3 lists frame C and group 0's frame B; group 5 lists C again.
    SetBE32(rom, kTable3, kBase + kFrameC);
    SetBE32(rom, kTable3 + 4, kBase + kFrameB);
    PutFrame(rom, kFrameC, 3);
    SetBE32(rom, kTable5, kBase + kFrameC);
    SetBE32(rom, kTable5 + 4, 0xFF000000);
    SetBE32(rom, kTable7, kBase + kCutFrame);
    SetBytes(rom, kCutFrame, {0, 0, 0, 3, 0, 0});
    PutFrame(rom, kOldCopy, 4);
    return rom;
}

class RomMapTest : public RomTest {
protected:
    RomMap map;

    void SetUp() override {
        Open(MapRom());
        BuildRomMap(map, pointers, palettes);
    }

    std::string Hit(int64_t at, int64_t length, RomPartRef own = kNobody) {
        return DescribeHits(PartsHit(map, at, length, own));
    }
};

TEST_F(RomMapTest, EachKnownPartIsHitFromItsFirstToItsLastByteAndNotBeside) {
    const struct {
        const char* part;
        int64_t start;
        int64_t length;
    } cases[] = {
        {"the ROM header", 0, 0x200},
        {"the pointer table of group 0", kTable0, 8},
        // The end word belongs to the table.
        {"the pointer table of group 5", kTable5, 8},
        // Only the slots the editor stores: group 3's 30 bytes end 4 bytes
        // before group 5's palette.
        {"the palette of group 3", 0x5672, 30},
        {"frame 0 of group 0", kFrameA, kFrameBytes},
        {"frame 1 of group 0", kFrameB, kFrameBytes},
        {"frame 0 of group 3", kFrameC, kFrameBytes},
        {"frame 0 of group 7", kCutFrame, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(Hit(c.start, 1), c.part);
        EXPECT_EQ(Hit(c.start + c.length - 1, 1), c.part);
        EXPECT_EQ(Hit(c.start - 2, 2), Hit(c.start - 2, 1)) << "the byte before is not the part";
        EXPECT_NE(Hit(c.start + c.length, 1), c.part);
    }
    EXPECT_EQ(Hit(0x5690, 4), "");
    EXPECT_EQ(Hit(kFree, 0x1000), "");
    EXPECT_EQ(Hit(kRomSize, 0x100), "") << "a save at the end of the file overwrites nothing";
}

TEST_F(RomMapTest, AFrameSharedByEntriesIsOnePartAndTheSavedFramesOwnBytesAreNoHit) {
    // Frame B is entry 1 of groups 0, 3 and 16: one hit, named by the lowest.
    EXPECT_EQ(Hit(kFrameB, 4), "frame 1 of group 0");
    for (RomPartRef own : {RomPartRef{0, 1}, RomPartRef{3, 1}, RomPartRef{16, 1}})
        EXPECT_EQ(Hit(kFrameB, kFrameBytes, own), "") << own.group;
    EXPECT_EQ(Hit(kFrameB, kFrameBytes, {0, 0}), "frame 1 of group 0");
}

TEST_F(RomMapTest, ARangeOverSeveralPartsNamesTheFirstAndCountsTheRest) {
    EXPECT_EQ(Hit(kTable0, 9), "the pointer table of group 0, and 1 more");
    EXPECT_EQ(Hit(kTable0, kFrameB + 1 - kTable0), "the pointer table of group 0, and 2 more");
    EXPECT_EQ(Hit(kTable0 + 4, 2 * kFrameBytes, {0, 0}),
              "the pointer table of group 0, and 1 more");
}

TEST_F(RomMapTest, SavingAtTypedPositionsAsksInTheWindowsWords) {
    const Placement header = CheckPlacement(map, 0x100, kFrameBytes, {0, 0}, kRomSize);
    EXPECT_EQ(OverwriteQuestion(0x100, header.hits),
              "Saving the art at 000100 overwrites the ROM header. Save it there anyway?");
    EXPECT_FALSE(GrowsTooMuch(header));

    // Growth counts from the end of the file; exactly 1 MiB more is quiet.
    const int64_t quiet = kRomSize + (1 << 20) - kFrameBytes;
    EXPECT_FALSE(GrowsTooMuch(CheckPlacement(map, quiet, kFrameBytes, {0, 0}, kRomSize)));
    const Placement far = CheckPlacement(map, quiet + 1, kFrameBytes, {0, 0}, kRomSize);
    EXPECT_TRUE(GrowsTooMuch(far));
    EXPECT_TRUE(far.hits.empty());
    EXPECT_EQ(GrowthQuestion(quiet + 1, far),
              "Saving the art at 33FFEF grows the ROM from 2359296 to 3407873 bytes. Save it "
              "there anyway?");
    const Placement huge = CheckPlacement(map, 0x7FFFFF00, kFrameBytes, {0, 0}, kRomSize);
    EXPECT_EQ(huge.toLength, 0x7FFFFF00 + kFrameBytes);
    EXPECT_TRUE(GrowsTooMuch(huge));
}

TEST_F(RomMapTest, ALargerFrameOverItsOwnPlaceSpillsBehindIt) {
    // Frame C, listed by groups 3 and 5, at its own place: 4 bytes more.
    const Placement larger = CheckPlacement(map, kFrameC, kFrameBytes + 4, {5, 0}, kRomSize);
    EXPECT_TRUE(larger.hits.empty());
    EXPECT_EQ(larger.spill, 4);
    EXPECT_EQ(CheckPlacement(map, kFrameC, kFrameBytes, {3, 0}, kRomSize).spill, 0);
    // Over another frame's place it is a hit, not a spill.
    const Placement other = CheckPlacement(map, kFrameC, kFrameBytes + 4, {0, 0}, kRomSize);
    EXPECT_EQ(other.spill, 0);
    EXPECT_FALSE(other.hits.empty());
    EXPECT_EQ(CheckPlacement(map, kFree, kFrameBytes + 4, {5, 0}, kRomSize).spill, 0);
}

// A frame written back where it was read from, after its entry was pointed
// elsewhere: the frame stored there is measured from the file.
TEST_F(RomMapTest, AFrameSavedBackWhereItWasReadSpillsThoughNoEntryNamesThePlace) {
    EXPECT_EQ(CheckPlacement(map, kOldCopy, kFrameBytes + 4, {5, 0}, kRomSize, kOldCopy).spill, 4);
    EXPECT_EQ(CheckPlacement(map, kOldCopy, kFrameBytes, {5, 0}, kRomSize, kOldCopy).spill, 0);
    EXPECT_EQ(CheckPlacement(map, kOldCopy, kFrameBytes + 4, {5, 0}, kRomSize).spill, 0)
        << "read from elsewhere: a place like any other";
}

// What a save changes is in the map once it is rebuilt: the frame is known
// at its new place and no longer at its old one. (Group 5's table ends with
// an end word, so moving its entry 0 does not lengthen it.)
TEST_F(RomMapTest, TheMapFollowsASavedFrame) {
    static art frame;
    InitArt(frame, kFrameC);
    ASSERT_TRUE(WriteArt(frame, kFree));
    pointers[5].entries[0] = kFree;
    ASSERT_TRUE(WritePointer(pointers[5], 0));
    BuildRomMap(map, pointers, palettes);
    EXPECT_EQ(Hit(kFree, 1), "frame 0 of group 5");
    EXPECT_EQ(Hit(kFree, 1, {5, 0}), "");
    // Group 3 still lists frame C at its old place.
    EXPECT_EQ(Hit(kFrameC, 1), "frame 0 of group 3");
    EXPECT_EQ(Hit(kFrameC, 1, {5, 0}), "frame 0 of group 3");
}

// A table whose end is where its frame 0 begins reads on to the cap once
// entry 0 points elsewhere; the map takes the table as the reader would.
TEST_F(RomMapTest, ATableEndedByItsFirstFrameGrowsWhenThatFrameMoves) {
    pointers[3].entries[0] = kFree;
    ASSERT_TRUE(WritePointer(pointers[3], 0));
    BuildRomMap(map, pointers, palettes);
    // and group 5 still lists frame C there.
    EXPECT_EQ(Hit(kFrameC, 1), "the pointer table of group 3, and 1 more");
}

TEST_F(RomMapTest, ListedEntriesAreTheRowsTheWindowShows) {
    EXPECT_EQ(ListedEntryCount(pointers[0]), 2);
    EXPECT_EQ(ListedEntryCount(pointers[5]), 1);
    static pointer empty;
    EXPECT_EQ(ListedEntryCount(empty), 1);
    static pointer full;
    for (int32_t& e : full.entries) e = 0x400;
    EXPECT_EQ(ListedEntryCount(full), 500);
}

TEST_F(RomMapTest, LengthsAreTheBytesTheReadersTake) {
    EXPECT_EQ(ReadArtLength(kFrameA), kFrameBytes);
    EXPECT_EQ(ReadArtLength(kCutFrame), 6);
    EXPECT_EQ(ReadArtLength(kRomSize + 10), 0);
    EXPECT_EQ(ReadPointerTableLength(kTable0), 8);
    EXPECT_EQ(ReadPointerTableLength(kTable5), 8);
    EXPECT_EQ(ReadPointerTableLength(kFree), 4 * 129) << "a table no rule ends runs to the cap";
}

}  // namespace

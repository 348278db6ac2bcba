// Tests of the pointer table rules and of writing one entry.
#include <algorithm>
#include <memory>

#include "open_image.h"
#include "rom/quillox_pointer.h"

namespace {

// Checks how InitPointer turns a table of big-endian words into file offsets, and how WritePointer
// puts one entry back. Each table case lays its words over filler, cuts the image to size, opens
// it and compares 500 entries, so the stopping place is tested along with the values. The write
// cases compare the bytes of the file instead.
constexpr uint32_t kTable = 0x100;
constexpr uint32_t kBase = 0x02000000;
// Every word of the image that a case leaves alone reads as a plain entry,
// so a reader that goes too far shows it.
constexpr uint8_t kFill = 0x11;
constexpr int32_t kFillEntry = 0x11111111 - 0x02000000;
// A word the file no longer holds reads as 0, an entry of 0 - 0x02000000.
constexpr int32_t kMissingEntry = -0x02000000;

struct TableCase {
    const char* name;
    std::vector<uint32_t> words;   // stored at kTable onwards, cut at imageSize
    std::vector<int32_t> entries;  // expected; every later entry is 0
    size_t imageSize = 0x1000;
};

// entries followed by missing ones up to entry 128.
std::vector<int32_t> MissingTo128(std::vector<int32_t> entries) {
    entries.resize(129, kMissingEntry);
    return entries;
}

// An entry is its word minus kBase, so 0x02000800 gives 0x800. The end words here have a high byte
// of 0xFF without being all ones. A cut word is filled up with zeros: bytes 12 34 read as
// 0x12340000, and three bytes FF read as 0xFFFFFF00, which ends the table.
std::vector<TableCase> TableCases() {
    std::vector<TableCase> cases = {
        {"FirstFrameRightAfterEntryZero", {kBase + kTable + 4}, {kTable + 4}},
        {"FrameFollowsAfterThreeEntries",
         {kBase + kTable + 12, kBase + 0x800, kBase + 0x900},
         {kTable + 12, 0x800, 0x900}},
        {"EndWordEndsTheTable", {kBase + 0x800, kBase + 0x900, 0xFF123456}, {0x800, 0x900}},
        {"AllOnesCopiesEntryZero",
         {kBase + 0x800, 0xFFFFFFFF, kBase + 0x900, 0xFF000000},
         {0x800, 0x800, 0x900}},
        {"AllOnesAtEntryZeroStaysMinusOne",
         {0xFFFFFFFF, kBase + kTable + 8, 0xFFFFFFFE},
         {-1, kTable + 8}},
        {"BaseAddressGivesZeroAndReadingGoesOn",
         {kBase + 0x800, kBase, kBase + 0x900, 0xFF000000},
         {0x800, 0, 0x900}},
        {"WordBelowTheBaseGivesNegativeOffset",
         {kBase + 0x800, 0x01000000, 0xFF000000},
         {0x800, -0x01000000}},
        {"TableCutOffByTheEndOfTheFile",
         {kBase + 0x800, kBase + 0x900},
         MissingTo128({0x800, 0x900}),
         kTable + 8},
        {"WordCutInHalfByTheEndOfTheFile",
         {kBase + 0x800, 0x12345678},
         MissingTo128({0x800, 0x12340000 - 0x02000000}),
         kTable + 6},
        {"CutAllOnesWordIsAnEndWord", {kBase + 0x800, 0xFFFFFFFF}, {0x800}, kTable + 7},
        {"MissingWordsEndWhereFrameZeroBegins",
         {kBase + kTable + 12},
         {kTable + 12, kMissingEntry, kMissingEntry},
         kTable + 4},
    };
    // Only entry 0 is stored; the filler behind it supplies entries 1 to 128 and would go on
    // supplying more, so a zero at entry 129 proves the limit.
    TableCase cap{"StopsAfter129Entries", {kBase + 0x800}, {0x800}};
    cap.entries.resize(129, kFillEntry);
    cases.push_back(cap);

    TableCase capByCopy{"AllOnesAtEntry128EndsReading", {kBase + 0x800}, {0x800}};
    capByCopy.words.resize(129, 0x11111111);
    capByCopy.words[128] = 0xFFFFFFFF;
    capByCopy.entries.resize(129, kFillEntry);
    capByCopy.entries[128] = 0x800;
    cases.push_back(capByCopy);
    return cases;
}

class TableRules : public RomTest, public testing::WithParamInterface<TableCase> {};

}  // namespace

TEST_P(TableRules, ReadsTheEntriesTheRulesGive) {
    const TableCase& c = GetParam();
    // The image starts large enough for every word, because a case may cut its last one: two words
    // need 0x108 bytes even where the file ends at 0x106.
    RomImage image = MakeRomImage(std::max(c.imageSize, kTable + 4 * c.words.size()), kFill);
    for (size_t k = 0; k < c.words.size(); k++) SetBE32(image, kTable + 4 * k, c.words[k]);
    image.bytes.resize(c.imageSize);
    Open(image);

    auto p = std::make_unique<pointer>();
    InitPointer(*p, kTable);
    EXPECT_EQ(p->address, static_cast<int32_t>(kTable));
    std::vector<int32_t> expected = c.entries;
    // Entries behind the table must be 0, which catches a reader that stores the end word or runs
    // on.
    expected.resize(500, 0);
    EXPECT_EQ(std::vector<int32_t>(p->entries, p->entries + 500), expected);
}

INSTANTIATE_TEST_SUITE_P(Pointer, TableRules, testing::ValuesIn(TableCases()),
                         [](const testing::TestParamInfo<TableCase>& info) {
                             // GoogleTest takes only letters, digits and underscores here, and
                             // each name must be unique.
                             return info.param.name;
                         });

using WritePointerTest = RomTest;

// Entry 3 lies 12 bytes into the table, at 0x0804C8, and 0x1F0000 plus the base is stored as 02 1F
// 00 00.
TEST_F(WritePointerTest, WritesOneEntryBigEndianAndNothingElse) {
    const uint32_t table = 0x0804BC;
    RomImage image = MakeRomImage(table + 0x40, kFill);
    Open(image);
    auto p = std::make_unique<pointer>();
    p->address = table;
    p->entries[3] = 0x1F0000;

    ASSERT_TRUE(WritePointer(*p, 3));
    SetBytes(image, 0x0804C8, {0x02, 0x1F, 0x00, 0x00});
    EXPECT_EQ(FileBytes(), image.bytes);
    EXPECT_EQ(rom_pos, 0x0804CC);
}

// Reading has already replaced the all-ones word with 0x800, so writing entry 1 back stores
// 0x02000800 and the marker is gone.
TEST_F(WritePointerTest, CopyOfEntryZeroIsWrittenAsItsAddress) {
    RomImage image = MakeRomImage(0x1000, kFill);
    SetBE32(image, kTable, kBase + 0x800);
    SetBE32(image, kTable + 4, 0xFFFFFFFF);
    SetBE32(image, kTable + 8, 0xFF000000);
    Open(image);
    auto p = std::make_unique<pointer>();
    InitPointer(*p, kTable);

    ASSERT_TRUE(WritePointer(*p, 1));
    EXPECT_EQ(Slice(FileBytes(), kTable + 4, 4), (std::vector<uint8_t>{0x02, 0x00, 0x08, 0x00}));
}

// Valid indexes run from 0 to 499. Unchecked, -1 and 500 would land at 0xFC and 0x8D0, both inside
// the image, so the byte comparison would show a stray write.
TEST_F(WritePointerTest, IndexOutsideTheRecordIsRefused) {
    RomImage image = MakeRomImage(0x1000, kFill);
    Open(image);
    auto p = std::make_unique<pointer>();
    p->address = kTable;
    EXPECT_FALSE(WritePointer(*p, -1));
    EXPECT_FALSE(WritePointer(*p, 500));
    EXPECT_EQ(FileBytes(), image.bytes);
}

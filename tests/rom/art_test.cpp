// Tests of reading frames from the ROM, damaged ones included, and writing them back.
#include <cstring>
#include <memory>

#include "open_image.h"
#include "rom/quillox_art.h"

namespace {

constexpr uint32_t kFrame = 0x100;
// The filling is not zero, because zero bytes could pass for an end mark or for padding. Stray
// reads and writes around a frame thus become visible.
constexpr uint8_t kFill = 0x11;

// A span covers the columns from xStart up to but not including xEnd, so it should be given xEnd -
// xStart pixels.
struct SpanFields {
    int16_t xStart, xEnd, y;
    std::vector<int16_t> pixels;
};

std::unique_ptr<art> MakeArt(int16_t left, int16_t right, int16_t top, int16_t bottom,
                             const std::vector<SpanFields>& spans) {
    auto a = std::make_unique<art>();
    a->offset = kFrame;
    a->left = left;
    a->right = right;
    a->top = top;
    a->bottom = bottom;
    // lastSpan is an index and not a count: one span gives 0, and an empty list gives -1.
    a->lastSpan = static_cast<int16_t>(spans.size() - 1);
    for (size_t i = 0; i < spans.size(); i++) {
        span& s = a->spans[i];
        s.xStart = spans[i].xStart;
        s.xEnd = spans[i].xEnd;
        s.y = spans[i].y;
        for (size_t k = 0; k < spans[i].pixels.size(); k++) s.pixels[k] = spans[i].pixels[k];
    }
    return a;
}

// The number of pixels comes from the two edges. Equal edges give an empty list; xEnd must not be
// less than xStart.
std::vector<int16_t> Pixels(const span& s) {
    return std::vector<int16_t>(s.pixels, s.pixels + (s.xEnd - s.xStart));
}

// Gives n consecutive values: Count(1, 3) is 1, 2, 3. As no two neighbours are equal, a pixel
// shifted by one place shows up.
std::vector<int16_t> Count(int16_t from, int n) {
    std::vector<int16_t> v;
    for (int i = 0; i < n; i++) v.push_back(static_cast<int16_t>(from + i));
    return v;
}

// Each value keeps its low eight bits, so -127 becomes 0x81 and 128 becomes 0x80, the form pixels
// have in the ROM.
std::vector<uint8_t> Bytes(const std::vector<int16_t>& v) {
    return std::vector<uint8_t>(v.begin(), v.end());
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The whole record is compared, including places behind the last span and behind a span's last
// pixel. Two records match only if those unused places agree as well.
bool SameRecord(const art& a, const art& b) {
    return std::memcmp(&a, &b, sizeof(art)) == 0;
}

}  // namespace

using InitArtTest = RomTest;

// Bytes for columns and pixels run from -127 to 128: 0x80 is 128 and 0x81 is -127. Row words are
// divided by 256 towards zero, so 0xF880, which is -7.5, becomes -7 where a plain shift would give
// -8.
TEST_F(InitArtTest, DecodesCoordinateBytesAndRowWords) {
    RomImage image = MakeRomImage(0x200, kFill);
    SetBytes(image, kFrame,
             {0xFF, 0xF8, 0x00, 0x09, 0xF8, 0x00, 0x07, 0x80,  // left -8, right 9, top -8, bottom 7
              0xFF, 0x02, 0xF8, 0x80, 0x80, 0x81, 0xFF,        // x -1..2 on row -7
              0x80, 0x81, 0x00, 0x00,                          // x 128..-127, no pixels
              0x00, 0x00});
    Open(image);
    auto a = std::make_unique<art>();
    InitArt(*a, kFrame);
    EXPECT_EQ(a->offset, static_cast<int32_t>(kFrame));
    EXPECT_EQ(a->left, -8);
    EXPECT_EQ(a->right, 9);
    EXPECT_EQ(a->top, -8);
    EXPECT_EQ(a->bottom, 7);
    ASSERT_EQ(a->lastSpan, 1);
    EXPECT_EQ(a->spans[0].xStart, -1);
    EXPECT_EQ(a->spans[0].xEnd, 2);
    EXPECT_EQ(a->spans[0].y, -7);
    EXPECT_EQ(Pixels(a->spans[0]), (std::vector<int16_t>{128, -127, -1}));
    EXPECT_EQ(a->spans[1].xStart, 128);
    EXPECT_EQ(a->spans[1].xEnd, -127);
    EXPECT_EQ(a->spans[2].xEnd, 0);
    // The header takes 8 bytes, the first span 4 + 3 and the second 4, which makes 19.
    EXPECT_EQ(rom_pos, static_cast<int32_t>(kFrame + 19))
        << "the end mark is looked at, not passed";
}

// The first four of the six zero bytes are read as a span head from 0 to 0 on row 0, and the last
// two are the end mark. The first span is thus taken without looking for an end mark before it.
TEST_F(InitArtTest, HeaderAndSixZeroBytesAreOneEmptySpan) {
    RomImage image = MakeRomImage(0x200, kFill);
    SetBytes(image, kFrame, {0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Open(image);
    auto a = std::make_unique<art>();
    // A value is planted in an unused span so that the test can see whether old contents survive.
    a->spans[3].xEnd = 9;
    InitArt(*a, kFrame);
    EXPECT_EQ(a->right, 4);
    EXPECT_EQ(a->lastSpan, 0);
    EXPECT_EQ(a->spans[0].xStart, 0);
    EXPECT_EQ(a->spans[0].xEnd, 0);
    EXPECT_EQ(a->spans[3].xEnd, 0) << "the whole record is replaced";
}

namespace {

// lastPixels also fixes the width of the last span, because Pixels takes the count from the span's
// edges.
struct DamagedCase {
    const char* name;
    std::vector<uint8_t> frame;  // the file ends right behind it
    int16_t lastSpan;
    std::vector<int16_t> lastPixels;  // of span lastSpan
};

const std::vector<uint8_t> kHeader = {0, 0, 0, 8, 0, 0, 0, 0};

// Pixels that are cut off shorten their span: columns 2 to 6 need four, the file has two, and a
// span of two remains. An incomplete head is dropped and the span before it stays last. With no
// complete span at all, the result is one empty span at index 0.
std::vector<DamagedCase> DamagedCases() {
    return {
        {"EndsBehindASpanWithoutEndMark", Join({kHeader, {0, 2, 0, 0, 5, 6}}), 0, {5, 6}},
        {"EndsInsideThePixels", Join({kHeader, {0, 2, 0, 0, 5, 6, 2, 6, 1, 0, 7, 8}}), 1, {7, 8}},
        {"EndsInsideASpanHead", Join({kHeader, {0, 2, 0, 0, 5, 6, 2, 6, 1}}), 0, {5, 6}},
        {"EndsInsideTheFirstSpanHead", Join({kHeader, {0, 2}}), 0, {}},
        {"EndsInsideTheHeader", {0, 0, 0, 8, 0}, 0, {}},
        {"EndsAfterOneByteOfTheEndMark", Join({kHeader, {0, 2, 0, 0, 5, 6, 0}}), 0, {5, 6}},
    };
}

class DamagedFrame : public RomTest, public testing::WithParamInterface<DamagedCase> {};

}  // namespace

TEST_P(DamagedFrame, StopsAtTheEndOfTheFile) {
    const DamagedCase& c = GetParam();
    // The image is exactly as long as the frame needs, so the first byte read too far would be
    // outside the file.
    RomImage image = MakeRomImage(kFrame + c.frame.size());
    SetBytes(image, kFrame, c.frame);
    Open(image);
    auto a = std::make_unique<art>();
    InitArt(*a, kFrame);
    EXPECT_EQ(a->lastSpan, c.lastSpan);
    EXPECT_EQ(Pixels(a->spans[a->lastSpan]), c.lastPixels);
    // The entry behind the last span must stay empty, so no half-read span is left there.
    EXPECT_EQ(a->spans[a->lastSpan + 1].xEnd, 0);
}

// The case name becomes part of the test name. gtest accepts only letters, digits and underscores
// there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(InitArt, DamagedFrame, testing::ValuesIn(DamagedCases()),
                         [](const testing::TestParamInfo<DamagedCase>& info) {
                             return info.param.name;
                         });

// 0x10000 lies behind the end of a 0x200-byte file and -5 before its start. The offset asked for
// is still recorded, while the old left edge is cleared.
TEST_F(InitArtTest, OffsetOutsideTheFileGivesAnEmptyFrame) {
    Open(MakeRomImage(0x200, kFill));
    auto a = std::make_unique<art>();
    a->left = 3;
    InitArt(*a, 0x10000);
    EXPECT_EQ(a->offset, 0x10000);
    EXPECT_EQ(a->left, 0);
    EXPECT_EQ(a->lastSpan, 0);
    InitArt(*a, -5);
    EXPECT_EQ(a->lastSpan, 0);
}

TEST_F(InitArtTest, StopsAfterFiveHundredSpans) {
    // 600 one-pixel spans and no end mark: the record holds only 500.
    RomImage image = MakeRomImage(kFrame + 8 + 600 * 5 + 2, kFill);
    SetBytes(image, kFrame, kHeader);
    // Each span takes five bytes, a head of four and one pixel. The row byte stays below 100, so
    // it is never read as negative, and the nonzero columns 2 and 3 cannot look like an end mark.
    for (int s = 0; s < 600; s++)
        SetBytes(image, kFrame + 8 + 5 * s, {2, 3, uint8_t(s % 100), 0, 9});
    Open(image);
    auto a = std::make_unique<art>();
    InitArt(*a, kFrame);
    EXPECT_EQ(a->lastSpan, 499);
    EXPECT_EQ(a->spans[499].y, 99);
    // Reading stops behind span 499, whose row is 499 % 100 = 99, and does not go on through the
    // hundred spans that follow.
    EXPECT_EQ(rom_pos, static_cast<int32_t>(kFrame + 8 + 500 * 5));
}

namespace {

// The record is built by a function because gtest copies its parameters and a unique_ptr cannot be
// copied. Lambdas without captures convert to this pointer type.
struct EncodeCase {
    const char* name;
    std::unique_ptr<art> (*record)();
    std::vector<uint8_t> bytes;  // what lands at kFrame
};

// Writing moves odd left edges and starts down and odd right edges and ends up to the next even
// column, with a 0 pixel in each new place. A span from -7 to 9 becomes -8 to 10, stored as 0xF8
// and 0x0A, with its 16 pixels between two zeros. Since the start moves along with the filling
// pixel, the picture keeps its columns.
std::vector<EncodeCase> EncodeCases() {
    return {
        {"OddLeftWidensTheBoxAndNoPixelMoves",
         [] {
             return MakeArt(-7, 9, -3, 4, {{-7, 9, -2, Count(1, 16)}});
         },
         Join({{0xFF, 0xF8, 0x00, 0x0A, 0xFD, 0x00, 0x04, 0x00, 0xF8, 0x0A, 0xFE, 0x00, 0},
               Bytes(Count(1, 16)),
               {0, 0, 0}})},
        {"OddStartGetsAFillingPixelInFront",
         [] {
             return MakeArt(-8, 2, 0, 0, {{-5, 2, 1, Count(1, 7)}});
         },
         Join({{0xFF, 0xF8, 0x00, 0x02, 0, 0, 0, 0, 0xFA, 0x02, 0x01, 0x00, 0},
               Bytes(Count(1, 7)),
               {0, 0}})},
        {"OddEndGetsAFillingPixelBehind",
         [] {
             return MakeArt(-6, 4, 0, 0, {{-6, 3, 0, Count(1, 9)}});
         },
         Join({{0xFF, 0xFA, 0x00, 0x04, 0, 0, 0, 0, 0xFA, 0x04, 0x00, 0x00},
               Bytes(Count(1, 9)),
               {0, 0, 0}})},
        {"OnlyAnEmptySpan",
         [] {
             return MakeArt(0, 0, 0, 0, {{0, 0, 0, {}}});
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"TrailingZeroSpanWithoutShift",
         [] {
             return MakeArt(0, 2, 0, 0, {{0, 2, 0, {3, 4}}, {0, 0, 0, {}}});
         },
         {0, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0}},
        {"TrailingZeroSpanBehindOddEdges",
         [] {
             return MakeArt(1, 3, 0, 0, {{1, 3, 0, {3, 4}}, {0, 0, 0, {}}});
         },
         {0, 0, 0, 4, 0, 0, 0, 0, 0, 4, 0, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0, 0}},
    };
}

class EncodeFrame : public RomTest, public testing::WithParamInterface<EncodeCase> {};

}  // namespace

TEST_P(EncodeFrame, WritesTheAlignedFrameByteForByte) {
    const EncodeCase& c = GetParam();
    RomImage image = MakeRomImage(0x400, kFill);
    Open(image);
    auto a = c.record();
    ASSERT_EQ(CheckArtStorable(*a), nullptr);
    ASSERT_TRUE(WriteArt(*a, kFrame));
    // The expected bytes are laid over the original image and the whole file is compared, so a
    // write before or behind the frame fails the test too.
    SetBytes(image, kFrame, c.bytes);
    EXPECT_EQ(FileBytes(), image.bytes);
    // Writing leaves the position behind the two bytes of the end mark, whereas InitArt stops in
    // front of them.
    EXPECT_EQ(rom_pos, static_cast<int32_t>(kFrame + c.bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(WriteArt, EncodeFrame, testing::ValuesIn(EncodeCases()),
                         [](const testing::TestParamInfo<EncodeCase>& info) {
                             return info.param.name;
                         });

using WriteArtTest = RomTest;

// WriteArt changes the record it is given, so a caller holds the widened edges and the filling
// pixels afterwards, just as they are in the file.
TEST_F(WriteArtTest, AlignsTheRecordInPlace) {
    Open(MakeRomImage(0x400, kFill));
    auto widened = MakeArt(-7, 9, 0, 0, {{-7, 9, 0, Count(1, 16)}, {-3, 0, 1, Count(1, 3)}});
    ASSERT_TRUE(WriteArt(*widened, kFrame));
    EXPECT_EQ(widened->left, -8);
    EXPECT_EQ(widened->right, 10);
    EXPECT_EQ(widened->spans[0].xStart, -8);
    EXPECT_EQ(widened->spans[0].xEnd, 10);
    std::vector<int16_t> padded = {0};
    for (int16_t p : Count(1, 16)) padded.push_back(p);
    padded.push_back(0);
    EXPECT_EQ(Pixels(widened->spans[0]), padded);
    // The start -3 moves to -4 and the end 0 is already even, so this span gains a pixel in front
    // and none behind.
    EXPECT_EQ(widened->spans[1].xStart, -4);
    EXPECT_EQ(widened->spans[1].xEnd, 0);
    EXPECT_EQ(Pixels(widened->spans[1]), (std::vector<int16_t>{0, 1, 2, 3}));

    // The left edge -8 is even here, and the odd start of the span still moves from -5 to -6.
    // Spans are aligned by their own edges and not by the box.
    auto front = MakeArt(-8, 2, 0, 0, {{-5, 2, 0, Count(1, 7)}});
    ASSERT_TRUE(WriteArt(*front, kFrame));
    EXPECT_EQ(front->spans[0].xStart, -6);
    EXPECT_EQ(Pixels(front->spans[0]), (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(WriteArtTest, MinusOneWritesAtTheRecordsOwnOffset) {
    RomImage image = MakeRomImage(0x400, kFill);
    Open(image);
    auto a = MakeArt(0, 2, 0, 0, {{0, 2, 0, {3, 4}}});
    a->offset = 0x200;
    // An offset of -1 stands for the record's own, here 0x200. Any other offset is used for that
    // write alone and leaves a->offset as it was.
    ASSERT_TRUE(WriteArt(*a, -1));
    // The 16 bytes are the header of 8, a span head of 4, two pixels and the end mark of 2.
    EXPECT_EQ(Slice(FileBytes(), 0x200, 16),
              Join({{0, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 0, 3, 4, 0, 0}}));
    ASSERT_TRUE(WriteArt(*a, 0x300));
    EXPECT_EQ(a->offset, 0x200);
    EXPECT_EQ(Slice(FileBytes(), 0x300, 16), Slice(FileBytes(), 0x200, 16));
}

TEST_F(WriteArtTest, ReadingBackGivesWhatWasWritten) {
    RomImage image = MakeRomImage(0x800, kFill);
    Open(image);
    // A small face: odd and even edges, negative coordinates, gaps in rows.
    auto a = MakeArt(-5, 6, -4, 3,
                     {{-3, 4, -4, {1, 2, 3, 4, 5, 6, 7}},
                      {-5, -2, -3, {8, 9, 10}},
                      {1, 6, -3, {11, 12, 13, 14, 15}},
                      {-5, 6, 0, Count(1, 11)},
                      {-1, 2, 3, {15, 15, 15}}});
    // The comparison below works because this call has already aligned the record. The odd edges
    // it was built with would differ from what InitArt reads.
    ASSERT_TRUE(WriteArt(*a, kFrame));
    auto back = std::make_unique<art>();
    InitArt(*back, kFrame);
    a->offset = kFrame;
    EXPECT_TRUE(SameRecord(*a, *back));

    // The sum has to follow the write, as it needs the widened spans: 8 bytes of header, 2 of end
    // mark, and for each span a head of 4 plus one byte per pixel.
    int32_t size = 8 + 2;
    for (int s = 0; s <= a->lastSpan; s++) size += 4 + a->spans[s].xEnd - a->spans[s].xStart;
    std::vector<uint8_t> bytes = FileBytes();
    // The slice takes the end mark and one byte more, which must still be the filling.
    EXPECT_EQ(Slice(bytes, kFrame + size - 2, 3), (std::vector<uint8_t>{0, 0, kFill}));
}

namespace {

// Each case spoils the otherwise storable record in one respect, so a refusal can be put down to
// that change.
struct RefusedCase {
    const char* name;
    void (*damage)(art& a);
};

// Each damages a record that is storable as built by StorableRecord.
const RefusedCase kRefused[] = {
    {"NoSpans", [](art& a) { a.lastSpan = -1; }},
    {"MoreSpansThanTheRecordHolds", [](art& a) { a.lastSpan = 500; }},
    {"TopBelowMinus128", [](art& a) { a.top = -129; }},
    {"BottomAbove127", [](art& a) { a.bottom = 128; }},
    {"RowAbove127", [](art& a) { a.spans[1].y = 128; }},
    {"RowBelowMinus128", [](art& a) { a.spans[0].y = -129; }},
    {"EndBeforeStart", [](art& a) { a.spans[1].xEnd = a.spans[1].xStart - 1; }},
    {"SpanLongerThan255", [](art& a) { a.spans[1].xStart = -300, a.spans[1].xEnd = -44; }},
    {"SpanFillingAllPlaces", [](art& a) { a.spans[1].xStart = -251, a.spans[1].xEnd = 249; }},
    {"EndBeyond128", [](art& a) { a.spans[1].xEnd = 130; }},
    {"StartMinus127BecomesMinus128", [](art& a) { a.spans[0].xStart = -127; }},
    {"RightEdgeCannotGrow", [](art& a) { a.right = 32767; }},
    {"EmptySpanAtZeroBetweenSpans", [](art& a) { a.spans[1].xStart = 0, a.spans[1].xEnd = 0; }},
    {"PixelOutsideAByte", [](art& a) { a.spans[1].pixels[2] = 200; }},
};

// The first span reaches the limits: columns -126 to 128, 254 pixels with values from -125 to 128,
// on row -128. The second lies on row 127 and has the odd edges 3 and 7, which become 2 and 8. The
// third is there so that a damaged second span still has one behind it.
std::unique_ptr<art> StorableRecord() {
    return MakeArt(
        -126, 128, -128, 127,
        {{-126, 128, -128, Count(-125, 254)}, {3, 7, 127, {1, 2, 3, 4}}, {0, 2, 0, {5, 6}}});
}

}  // namespace

TEST_F(WriteArtTest, EdgesOfTheStorableRangesAreWritten) {
    Open(MakeRomImage(0x800, kFill));
    auto a = StorableRecord();
    ASSERT_EQ(CheckArtStorable(*a), nullptr);
    ASSERT_TRUE(WriteArt(*a, kFrame));
    auto back = std::make_unique<art>();
    InitArt(*back, kFrame);
    a->offset = kFrame;
    EXPECT_TRUE(SameRecord(*a, *back));
}

// Some limits follow from the alignment: a start of -127 would move to -128, but the byte 0x80
// reads back as 128, and a right edge of 32767 cannot move up within 16 bits. An empty span at 0
// between others would begin with two zero bytes, which read as the end mark.
TEST_F(WriteArtTest, UnstorableRecordIsRefusedAndNothingWritten) {
    RomImage image = MakeRomImage(0x800, kFill);
    Open(image);
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(c.name);
        auto a = StorableRecord();
        c.damage(*a);
        auto before = std::make_unique<art>();
        // A byte copy also carries over any padding, which a member-wise copy need not do, and
        // SameRecord compares padding too.
        std::memcpy(before.get(), a.get(), sizeof(art));
        const char* reason = CheckArtStorable(*a);
        ASSERT_NE(reason, nullptr);
        EXPECT_GT(std::strlen(reason), 10u);
        EXPECT_FALSE(WriteArt(*a, kFrame));
        EXPECT_TRUE(SameRecord(*a, *before)) << "a refused record stays as it was";
    }
    // This one check after the loop covers all the cases, since a write by any of them would still
    // show in the file.
    EXPECT_EQ(FileBytes(), image.bytes);
}

TEST_F(WriteArtTest, NegativeOffsetIsRefused) {
    RomImage image = MakeRomImage(0x400, kFill);
    Open(image);
    auto a = MakeArt(0, 2, 0, 0, {{0, 2, 0, {3, 4}}});
    // With the record's own offset at -1 there is nowhere to write, so -1 is refused as well. -8
    // has no special meaning and is refused as a plain negative offset.
    a->offset = -1;
    EXPECT_FALSE(WriteArt(*a, -1));
    EXPECT_FALSE(WriteArt(*a, -8));
    EXPECT_EQ(FileBytes(), image.bytes);
}

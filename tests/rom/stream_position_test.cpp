// Tests of where each ROM reader leaves rom_pos and the stream.
// Where each ROM reader leaves rom_pos and the stream: every later access
// relies on both agreeing, however the reader fetched its bytes.
#include <cstdio>
#include <memory>
#include <string>

#include "open_image.h"
#include "rom/fix_checksum.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"

namespace {

constexpr uint32_t kAt = 0x100;  // where each case puts its table or frame
constexpr uint32_t kBase = 0x02000000;
constexpr uint8_t kFill = 0x11;

class StreamPositionTest : public RomTest {
protected:
    void ExpectAt(int32_t pos, const std::string& where) {
        EXPECT_EQ(rom_pos, pos) << where;
        EXPECT_EQ(std::ftell(ROM), static_cast<long>(pos)) << where << ": the stream";
        EXPECT_EQ(std::feof(ROM), 0) << where;
    }
};

struct TableCase {
    const char* name;
    size_t imageSize;
    std::vector<uint32_t> words;  // at kAt onwards
    int32_t tableAt;
    int32_t pos;  // rom_pos afterwards
};

std::vector<TableCase> TableCases() {
    std::vector<uint32_t> full(129, kBase + 0x2000);
    return {
        {"EndWord", 0x1000, {kBase + 0x800, kBase + 0x900, 0xFF000000}, kAt, kAt + 12},
        {"FrameZeroFollows", 0x1000, {kBase + kAt + 8, kBase + 0x900}, kAt, kAt + 8},
        {"CopiesOfEntryZero", 0x1000, {0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}, kAt, kAt + 12},
        {"All129Entries", 0x1000, full, kAt, kAt + 516},
        // Words behind the end of the file are read all the same, as 0.
        {"FileEndsInsideAWord", kAt + 10, {kBase + 0x800, kBase + 0x900}, kAt, kAt + 516},
        {"FileEndsAfterAWord", kAt + 8, {kBase + 0x800, kBase + 0x900}, kAt, kAt + 516},
        {"TableBeyondTheFile", kAt, {}, kAt + 0x40, kAt + 0x40 + 516},
        {"MissingWordsReachFrameZero", kAt + 4, {kBase + kAt + 12}, kAt, kAt + 12},
    };
}

}  // namespace

TEST_F(StreamPositionTest, PointerTableEndsWhereItsLastWordWasRead) {
    for (const TableCase& c : TableCases()) {
        RomImage image = MakeRomImage(c.imageSize, kFill);
        for (size_t k = 0; k < c.words.size(); k++) SetBE32(image, kAt + 4 * k, c.words[k]);
        Open(image);
        auto p = std::make_unique<pointer>();
        InitPointer(*p, c.tableAt);
        ExpectAt(c.pos, c.name);
    }
}

TEST_F(StreamPositionTest, PaletteEndsBehindItsNinetySixWordsWhereverTheFileEnds) {
    const struct {
        size_t imageSize;
        int32_t pos;
    } cases[] = {{0x400, 0x200 + 192}, {0x200 + 51, 0x200 + 192}, {0x100, 0x200 + 192}};
    for (const auto& c : cases) {
        Open(MakeRomImage(c.imageSize, kFill));
        palette p{};
        InitPalette(p, 0x200);
        ExpectAt(c.pos, "image of " + std::to_string(c.imageSize) + " bytes");
    }
}

namespace {

const std::vector<uint8_t> kHeader = {0, 0, 0, 8, 0, 0, 0, 0};

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// count spans of n pixels each, the pixels counting up from span to span.
std::vector<uint8_t> Spans(int count, int n) {
    std::vector<uint8_t> out;
    for (int s = 0; s < count; s++) {
        out.insert(out.end(), {0x81, static_cast<uint8_t>(0x81 + n), static_cast<uint8_t>(s), 0});
        for (int k = 0; k < n; k++) out.push_back(static_cast<uint8_t>(1 + (s * 7 + k) % 120));
    }
    return out;
}

struct FrameCase {
    const char* name;
    std::vector<uint8_t> frame;  // at kAt
    size_t tail;                 // bytes of the file behind the frame
    int32_t pos;                 // rom_pos afterwards, from kAt
};

std::vector<FrameCase> FrameCases() {
    std::vector<uint8_t> mark = {0, 0};
    return {
        {"EndMarkIsLookedAtNotPassed",
         Join({kHeader, {0, 2, 0, 0, 5, 6, 4, 2, 1, 0, 2, 4, 1, 0, 7, 8}, mark}), 0x40, 24},
        // The frame's length around 4 KiB and beyond: its end mark at each
        // place of a page boundary.
        {"EndMarkAt4094", Join({kHeader, Spans(18, 223), mark}), 0x40, 4094},
        {"EndMarkAt4095", Join({kHeader, Spans(61, 63), mark}), 0x40, 4095},
        {"EndMarkAt4096", Join({kHeader, Spans(56, 69), mark}), 0x40, 4096},
        {"EndMarkAt4097", Join({kHeader, Spans(29, 137), mark}), 0x40, 4097},
        {"OverTenKilobytes", Join({kHeader, Spans(45, 255), mark}), 0x40, 8 + 45 * 259},
        {"FileEndsAt4096WithoutEndMark", Join({kHeader, Spans(56, 69)}), 0, 4096},
        {"FileEndsInsideTheEndMark", Join({kHeader, Spans(56, 69), {0}}), 0, 4096},
        {"FileEndsInsideAPixelRun", Join({kHeader, {0, 2, 0, 0, 5, 6, 2, 6, 1, 0, 7, 8}}), 0, 20},
        {"FileEndsInsideASpanHead", Join({kHeader, {0, 2, 0, 0, 5, 6, 2, 6, 1}}), 0, 17},
        {"FileEndsInsideTheHeader", {0, 0, 0, 8, 0}, 0, 5},
        {"FiveHundredSpansAndNoEndMark", Join({kHeader, Spans(520, 1)}), 0x40, 8 + 500 * 5},
    };
}

}  // namespace

TEST_F(StreamPositionTest, FrameEndsBehindItsLastSpan) {
    for (const FrameCase& c : FrameCases()) {
        RomImage image = MakeRomImage(kAt + c.frame.size() + c.tail, kFill);
        SetBytes(image, kAt, c.frame);
        Open(image);
        auto a = std::make_unique<art>();
        InitArt(*a, kAt);
        ExpectAt(static_cast<int32_t>(kAt) + c.pos, c.name);
    }
}

TEST_F(StreamPositionTest, FrameOutsideTheFileLeavesTheStreamAtItsOffset) {
    Open(MakeRomImage(kAt, kFill));
    auto a = std::make_unique<art>();
    InitArt(*a, 0x5000);
    ExpectAt(0x5000, "beyond the end");
    InitArt(*a, kAt);
    ExpectAt(kAt, "at the end");
}

// Every span of a frame of many kilobytes comes back whole, wherever its
// bytes fall.
TEST_F(StreamPositionTest, LongFramesReadWhole) {
    const struct { int count, n; } cases[] = {{45, 255}, {61, 63}, {56, 69}, {400, 40}};
    for (const auto& c : cases) {
        std::vector<uint8_t> frame = Join({kHeader, Spans(c.count, c.n), {0, 0}});
        RomImage image = MakeRomImage(kAt + frame.size() + 0x10, kFill);
        SetBytes(image, kAt, frame);
        Open(image);
        auto a = std::make_unique<art>();
        InitArt(*a, kAt);
        std::string where = std::to_string(c.count) + " spans of " + std::to_string(c.n);
        ASSERT_EQ(a->lastSpan, c.count - 1) << where;
        for (int s = 0; s < c.count; s++) {
            const span& got = a->spans[s];
            ASSERT_EQ(got.xStart, -127) << where << ", span " << s;
            ASSERT_EQ(got.xEnd, -127 + c.n) << where << ", span " << s;
            ASSERT_EQ(got.y, static_cast<int8_t>(s & 0xFF)) << where << ", span " << s;
            for (int k = 0; k < c.n; k++)
                ASSERT_EQ(got.pixels[k], 1 + (s * 7 + k) % 120) << where << ", span " << s;
        }
    }
}

namespace {

int asked;
bool AnswerNo(const char*, const char*) {
    asked++;
    return false;
}
bool AnswerYes(const char*, const char*) {
    return true;
}
void TellNothing(const char*, const char*) {}

}  // namespace

// The header fields are accessed without advancing rom_pos and the whole
// file is read from offset 0, so each leaves rom_pos where its access began.
TEST_F(StreamPositionTest, ChecksumAccessesLeaveRomPosWhereTheyBegan) {
    const struct {
        const char* name;
        void (*access)();
        int32_t pos;
    } cases[] = {
        {"CalcCheckSum", [] { CalcCheckSum(); }, 0},
        {"GetRomSum", [] { GetRomSum(); }, kRomSumOffset},
        {"FixRomSum", [] { FixRomSum(0x1234); }, kRomSumOffset},
    };
    for (size_t size : {0x180, 0x200, 0x9001}) {
        for (const auto& c : cases) {
            Open(MakeRomImage(size, kFill));
            rom_pos = 0x40;
            std::fseek(ROM, 0x40, SEEK_SET);
            c.access();
            ExpectAt(c.pos, std::string(c.name) + ", file of " + std::to_string(size) + " bytes");
        }
    }
}

TEST_F(StreamPositionTest, ExitCheckEndsAtTheEndAddress) {
    RomImage image = MakeRomImage(0x9001, kFill);
    SetBE32(image, kRomEndOffset, 0x9000);
    Open(image);
    uint16_t sum = CalcCheckSum();
    rom_pos = 0x300;
    EXPECT_EQ(lof(), 0x9001);
    ExpectAt(0x300, "lof");

    SetBE16(image, kRomSumOffset, sum);
    Open(image);
    asked = 0;
    CheckRomSum(AnswerNo, TellNothing);
    EXPECT_EQ(asked, 0);
    ExpectAt(kRomEndOffset, "CheckRomSum, header right");

    SetBE16(image, kRomSumOffset, static_cast<uint16_t>(sum + 1));
    Open(image);
    CheckRomSum(AnswerNo, TellNothing);
    EXPECT_EQ(asked, 1);
    ExpectAt(kRomEndOffset, "CheckRomSum, answered No");
    CheckRomSum(AnswerYes, TellNothing);
    ExpectAt(kRomEndOffset, "CheckRomSum, repaired");
    // The stream stands where rom_pos says: the next reader finds its bytes.
    EXPECT_EQ(GetRomSum(), sum);
}

// Several megabytes, odd in length: the sum over every piece the reader
// takes, and the stream behind the last byte.
TEST_F(StreamPositionTest, ChecksumOfALargeOddFileMatchesWordByWord) {
    RomImage image = MakeRomImage(3 * 1024 * 1024 + 0x3001);
    uint16_t expected = 0;
    for (size_t i = 0; i < image.bytes.size(); i++) {
        uint8_t b = static_cast<uint8_t>((i * 2654435761u) >> 13);
        image.bytes[i] = b;
        if (i >= 512) expected = static_cast<uint16_t>(expected + (i % 2 == 0 ? b * 256 : b));
    }
    Open(image);
    EXPECT_EQ(CalcCheckSum(), expected);
    ExpectAt(0, "CalcCheckSum");
}

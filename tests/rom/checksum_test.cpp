// Tests of the checksum and the exit check's questions and repairs.
#include <memory>
#include <string>

#include "open_image.h"
#include "rom/fix_checksum.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_art.h"
#include "rom/rom_open.h"

namespace {

// size is the length of the whole file, from512 the bytes laid down at offset 512, and sum the
// expected 16-bit result.
struct SumCase {
    const char* name;
    size_t size;
    std::vector<uint8_t> from512;
    uint16_t sum;
};

// The words are big-endian and the total wraps at 16 bits: 0x1234 + 0x5678 = 0x68AC, and 0xFFFF +
// 0x0002 = 0x10001, which leaves 0x0001. A lone last byte 0x12 counts as 0x1200.
const SumCase kSums[] = {
    {"Exactly512Bytes", 512, {}, 0},
    {"ShorterThan512", 300, {}, 0},
    {"TwoWords", 516, {0x12, 0x34, 0x56, 0x78}, 0x68AC},
    {"SumWraps", 516, {0xFF, 0xFF, 0x00, 0x02}, 0x0001},
    {"OddLengthCountsTheLastByteHigh", 513, {0x12}, 0x1200},
};

}  // namespace

using CheckSumTest = RomTest;

TEST_F(CheckSumTest, SumsTheWordsFrom512On) {
    for (const SumCase& c : kSums) {
        SCOPED_TRACE(c.name);
        RomImage image = MakeRomImage(c.size);
        SetBytes(image, 0, {0x99, 0x99});  // the header is not summed
        // A file of 512 bytes or fewer has nothing at offset 512 to set, so its empty list is
        // skipped.
        if (!c.from512.empty()) SetBytes(image, 512, c.from512);
        TempFile f;
        WriteRomImage(image, f);
        ASSERT_TRUE(OpenRom(f.path.c_str()));
        EXPECT_EQ(CalcCheckSum(), c.sum);
    }
}

// Large enough for several pieces of the reader, with an odd last byte.
TEST_F(CheckSumTest, SumOverAFileOfManyPiecesMatchesWordByWord) {
    RomImage image = MakeRomImage(512 + 3 * 65536 + 1001);
    uint16_t expected = 0;
    for (size_t i = 512; i < image.bytes.size(); i++) {
        // i * 7 alone would repeat every 256 bytes; the i >> 9 term shifts the pattern by one from
        // each 512-byte block to the next.
        uint8_t b = static_cast<uint8_t>(i * 7 + (i >> 9));
        image.bytes[i] = b;
        // A byte at an even distance from 512 is the high half of its word. The 197609 summed
        // bytes are an odd number, so the last one also counts times 256.
        expected = static_cast<uint16_t>(expected + ((i - 512) % 2 == 0 ? b * 256 : b));
    }
    Open(image);
    EXPECT_EQ(CalcCheckSum(), expected);
}

// Lengths on both sides of the word loop's runs and of the reader's pieces.
TEST_F(CheckSumTest, SumAtTheEdgesOfItsRunsAndPiecesMatchesWordByWord) {
    constexpr size_t kPiece = 256 * 1024;
    // The lengths sit just below, on and above 64, 128 and one piece; the last joins two whole
    // pieces to an odd tail of 67 bytes.
    const size_t lengthsAfter512[] = {
        1,   2,   3,   62,   63,         64,     65,         66,
        127, 128, 129, 1001, kPiece - 1, kPiece, kPiece + 1, 2 * kPiece + 67};
    for (size_t n : lengthsAfter512) {
        RomImage image = MakeRomImage(512 + n);
        uint16_t expected = 0;
        for (size_t i = 512; i < image.bytes.size(); i++) {
            const uint8_t b = static_cast<uint8_t>(i * 131 + (i >> 7) * 7 + 0x5A);
            image.bytes[i] = b;
            expected = static_cast<uint16_t>(expected + ((i - 512) % 2 == 0 ? b * 256 : b));
        }
        Open(image);
        EXPECT_EQ(CalcCheckSum(), expected) << n << " bytes after 512";
        // Called by hand so that the stream is closed before the next round writes its image to
        // the same path. The fixture's own call afterwards finds ROM null and closes nothing.
        TearDown();
    }
}

TEST_F(CheckSumTest, ReadsAndWritesTheHeaderField) {
    RomImage image = MakeRomImage(1024, 0x11);
    SetBE16(image, kRomSumOffset, 0xBEEF);
    Open(image);
    EXPECT_EQ(GetRomSum(), 0xBEEF);
    ASSERT_TRUE(FixRomSum(0x1234));
    // Comparing the whole file shows that the write touched the two bytes of the field and no
    // others.
    SetBE16(image, kRomSumOffset, 0x1234);
    EXPECT_EQ(FileBytes(), image.bytes);
    EXPECT_EQ(GetRomSum(), 0x1234);
}

namespace {

// The window's message boxes, answered the way each test wants.
int asked = 0;
int told = 0;
bool answer = false;
std::string question, questionCaption, notice;

// The texts are copied into strings, so the tests can read them after CheckRomSum has returned.
bool Ask(const char* text, const char* caption) {
    asked++;
    question = text;
    questionCaption = caption;
    return answer;
}

void Tell(const char* text, const char*) {
    told++;
    notice = text;
}

class ExitCheckTest : public RomTest {
protected:
    // The recorders are globals and outlive a test, so they are reset before each one; the answer
    // starts as No.
    void SetUp() override {
        asked = told = 0;
        answer = false;
        question.clear();
        notice.clear();
    }
};

constexpr size_t kFourMiB = 4 * 1024 * 1024;

// A 4 MiB image whose only summed bytes are two words at 0x1000.
RomImage MakeCartridge(uint16_t storedSum, uint32_t storedEnd) {
    // The matching header holds 0x1234 + 0x5678 = 0x68AC and the last address, 4 * 1024 * 1024 - 1
    // = 0x3FFFFF. Tests pass other values to make one or both fields wrong.
    RomImage image = MakeRomImage(kFourMiB);
    SetBE16(image, 0x1000, 0x1234);
    SetBE16(image, 0x1002, 0x5678);
    SetBE16(image, kRomSumOffset, storedSum);
    SetBE32(image, kRomEndOffset, storedEnd);
    return image;
}

}  // namespace

TEST_F(ExitCheckTest, RightHeaderPassesSilently) {
    RomImage image = MakeCartridge(0x68AC, 0x3FFFFF);
    Open(image);
    CheckRomSum(Ask, Tell);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(FileBytes(), image.bytes);
}

TEST_F(ExitCheckTest, AsksWithBothPairsOfValues) {
    Open(MakeCartridge(0x0102, 0x123));
    CheckRomSum(Ask, Tell);
    ASSERT_EQ(asked, 1);
    EXPECT_EQ(questionCaption, "Quillox art Editor");
    // The numbers are decimal: 0x0102 is 258, 0x68AC is 26796 and 0x123 is 291. The size shown is
    // the last address, one less than the file's length.
    EXPECT_EQ(
        question,
        "The checksum within the ROM is not identical to the calculated checksum of the ROM\n\n"
        "   Checksum in ROM:\t258\n   Calculated checksum:\t26796\n"
        "   ROM Size in ROM:\t\t291\n   Calculated ROM Size:\t4194303\n\n"
        "Would you like to fix this ROM's checksum?");
}

TEST_F(ExitCheckTest, NoLeavesTheFileAsItWas) {
    RomImage image = MakeCartridge(0x0102, 0x123);
    Open(image);
    CheckRomSum(Ask, Tell);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(FileBytes(), image.bytes);
}

TEST_F(ExitCheckTest, YesRepairsBothFields) {
    RomImage image = MakeCartridge(0x0102, 0x123);
    Open(image);
    answer = true;
    CheckRomSum(Ask, Tell);
    EXPECT_EQ(told, 0);
    SetBE16(image, kRomSumOffset, 0x68AC);
    SetBE32(image, kRomEndOffset, 0x3FFFFF);
    EXPECT_EQ(FileBytes(), image.bytes);
}

TEST_F(ExitCheckTest, YesWhenOnlyTheEndAddressIsWrong) {
    // The stored sum is right and the end address is one too low, so either field alone must be
    // enough to raise the question.
    RomImage image = MakeCartridge(0x68AC, 0x3FFFFE);
    Open(image);
    answer = true;
    CheckRomSum(Ask, Tell);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(told, 0);
    SetBE32(image, kRomEndOffset, 0x3FFFFF);
    EXPECT_EQ(FileBytes(), image.bytes);
}

TEST_F(ExitCheckTest, FrameAppendedAtTheEndIsRepairedByYes) {
    Open(MakeCartridge(0x68AC, 0x3FFFFF));
    auto a = std::make_unique<art>();
    a->right = 2;
    a->spans[0].xEnd = 2;
    a->spans[0].pixels[0] = 3;
    // lof() is the first offset past the end, so the frame extends the file and leaves both header
    // fields out of date.
    ASSERT_TRUE(WriteArt(*a, lof()));
    answer = true;
    CheckRomSum(Ask, Tell);
    ASSERT_EQ(asked, 1);
    // The frame adds 0x0304 to the sum: 0x68AC + 0x0304 = 0x6BB0, or 27568. It adds 16 bytes to
    // the file, so the last address becomes 0x40000F, or 4194319.
    EXPECT_NE(question.find("Calculated checksum:\t27568\n"), std::string::npos) << question;
    EXPECT_NE(question.find("Calculated ROM Size:\t4194319\n"), std::string::npos) << question;
    std::vector<uint8_t> bytes = FileBytes();
    EXPECT_EQ(Slice(bytes, kRomSumOffset, 2), (std::vector<uint8_t>{0x6B, 0xB0}));
    EXPECT_EQ(Slice(bytes, kRomEndOffset, 4), (std::vector<uint8_t>{0x00, 0x40, 0x00, 0x0F}));

    // A second check must stay silent, which shows that the repaired fields agree with what the
    // check itself calculates.
    asked = 0;
    CheckRomSum(Ask, Tell);
    EXPECT_EQ(asked, 0);
}

TEST_F(ExitCheckTest, FileTooShortForTheHeaderIsLeftAlone) {
    RomImage image = MakeRomImage(0x100, 0x11);
    Open(image);
    // With Yes as the answer, a question asked by mistake could also lead to a write, which the
    // byte comparison would catch.
    answer = true;
    CheckRomSum(Ask, Tell);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(FileBytes(), image.bytes);
}

TEST_F(ExitCheckTest, NothingHappensWithoutAnOpenRom) {
    CheckRomSum(Ask, Tell);
    EXPECT_EQ(asked, 0);
}

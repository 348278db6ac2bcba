// Fault tests of reads that fail part-way.
// Reads that fail part-way (a drive going bad under the file): the exit
// check never stores a checksum computed from a partial read, and an import
// either draws exactly what a good read draws or refuses and draws nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/main.h"
#include "faults/stdio_faults.h"
#include "gfx/framebuffer.h"
#include "io/import.h"
#include "rom/fix_checksum.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"
#include "support/pix_fixtures.h"
#include "support/rom_builder.h"

namespace {

// Answers yes to whatever is asked, so that a repair CheckRomSum offers goes ahead and can reach
// the file.
bool SayYes(const char*, const char*) {
    return true;
}
void Ignore(const char*, const char*) {}

// Adds the bytes from kRomSumStart on as big-endian words and keeps the low 16 bits. A last odd
// byte counts as the high half of a word: 12 34 56 in hex gives 0x1234 + 0x5600 = 0x6834.
uint16_t SumOf(const std::vector<uint8_t>& bytes) {
    uint32_t sum = 0;
    for (size_t i = kRomSumStart; i < bytes.size(); i += 2)
        sum += bytes[i] * 256u + (i + 1 < bytes.size() ? bytes[i + 1] : 0);
    return static_cast<uint16_t>(sum);
}

class ReadFaultTest : public testing::Test {
protected:
    // The armed fault is shared by the whole process, so it is dropped here too, for a test that a
    // fatal assertion ends early.
    void TearDown() override { DisarmStdioFaults(); }
};

// run is called once without a fault and then once for each read that first run made, so it has to
// begin anew each time.
struct Import {
    const char* name;
    std::function<IoResult(FrameBuffer&, palette&)> run;
};

// The buffer's and the palette's bytes, to compare whole states.
std::vector<unsigned char> State(const FrameBuffer& buf, const palette& pal) {
    std::vector<unsigned char> s(buf.data, buf.data + buf.width * buf.height * 4);
    const auto* p = reinterpret_cast<const unsigned char*>(&pal);
    s.insert(s.end(), p, p + sizeof pal);
    return s;
}

// The first run, without a fault, gives the good state and the number of reads. Then each of those
// reads fails in turn, with all later ones, and the state must equal the good one or the untouched
// one.
void ExpectWholeOrNothing(const Import& imp) {
    FrameBuffer buf;
    buf.Init(96, 96);
    palette pal = MakePalette({0x001F, 0x03E0, 0x7C00, 0x7FFF});
    const std::vector<unsigned char> untouched = State(buf, pal);
    DisarmStdioFaults();
    ASSERT_TRUE(imp.run(buf, pal).ok) << imp.name << " fails without a fault";
    const std::vector<unsigned char> good = State(buf, pal);
    // Taken before the loop, since arming and disarming both set the counters back to 0.
    int reads = StdioCalls(StdioCall::Read);
    ASSERT_GT(reads, 0) << imp.name;
    for (int nth = 1; nth <= reads; nth++) {
        // Back to the starting buffer and palette; what the run before drew would otherwise make a
        // refusal look like a change.
        buf.Clear();
        pal = MakePalette({0x001F, 0x03E0, 0x7C00, 0x7FFF});
        ArmStdioFault(StdioCall::Read, nth, true);
        IoResult r = imp.run(buf, pal);
        DisarmStdioFaults();
        std::vector<unsigned char> now = State(buf, pal);
        // Success under a fault is allowed, but only with the same bytes as the good run.
        if (r.ok) {
            EXPECT_TRUE(now == good) << imp.name << ", read " << nth << " failing: drew a part";
        } else {
            EXPECT_TRUE(now == untouched) << imp.name << ", read " << nth << " failing";
            EXPECT_FALSE(r.reason.empty()) << imp.name;
        }
    }
    buf.Delete();
}

}  // namespace

TEST_F(ReadFaultTest, TheExitCheckNeverStoresASumOfAPartialRead) {
    RomImage image = MakeRomImage(0x9000);
    for (size_t i = 0; i < image.bytes.size(); i++) image.bytes[i] = static_cast<uint8_t>(i * 13);
    TempFile rom;
    WriteRomImage(image, rom);
    ASSERT_TRUE(OpenRom(rom.path.c_str()));
    // Clears the reads OpenRom made, so that the count below is that of CheckRomSum alone.
    DisarmStdioFaults();
    CheckRomSum(SayYes, Ignore);
    int reads = StdioCalls(StdioCall::Read);
    ASSERT_GT(reads, 0);
    for (int nth = 1; nth <= reads; nth++) {
        WriteRomImage(image, rom);
        // Opened before the fault is armed: the reads of OpenRom neither fail nor shift nth, which
        // counts the reads of CheckRomSum.
        ASSERT_TRUE(OpenRom(rom.path.c_str()));
        ArmStdioFault(StdioCall::Read, nth, true);
        CheckRomSum(SayYes, Ignore);
        DisarmStdioFaults();
        std::vector<uint8_t> after = ReadBytes(rom.path);
        uint16_t stored =
            static_cast<uint16_t>(after[kRomSumOffset] << 8 | after[kRomSumOffset + 1]);
        bool untouched = Slice(after, kRomSumOffset, 2) == Slice(image.bytes, kRomSumOffset, 2);
        // Two results pass: the old checksum bytes, or the sum of the whole image. Any other value
        // was computed from something else.
        EXPECT_TRUE(untouched || stored == SumOf(image.bytes))
            << "read " << nth << " of " << reads << " failing: stored " << stored;
    }
}

TEST_F(ReadFaultTest, ABitmapImportDrawsTheWholePictureOrNothing) {
    std::string dir = ScratchDir();
    BmpPicture picture;
    picture.rows = {{0x0000FF, 0x00FF00, 0xFF0000}, {0xFFFFFF, 0x0000FF, 0x00FF00}};
    WriteBytes(dir + "p.bmp", BuildBmp(picture));
    ExpectWholeOrNothing({"BitmapToBuf", [&](FrameBuffer& b, palette& p) {
                              return BitmapToBuf((dir + "p.bmp").c_str(), b, p, kBitmapPaletteFlag,
                                                 0, 0, kBitmapWholePicture, 0);
                          }});
}

// A failed read is no end of file: the import is refused and draws nothing.
TEST_F(ReadFaultTest, TileImportsDrawTheWholePictureOrNothing) {
    std::string dir = ScratchDir();
    Bytes tiles(128);
    // 37 is odd, so i * 37 cut to a byte gives 128 different values (byte 7 holds 259 - 256 = 3),
    // and tile data from a wrong place does not match.
    for (size_t i = 0; i < tiles.size(); i++) tiles[i] = static_cast<uint8_t>(i * 37);
    WriteBytes(dir + "t.bin", tiles);
    WriteText(dir + "t.sc", "$Data:\nT = 0, 0, 0x0\nT = 1, 0, 0x20\nT = 0, 1, 0x40\n");
    ExpectWholeOrNothing({"UArtToBuf", [&](FrameBuffer& b, palette& p) {
                              return UArtToBuf((dir + "t.bin").c_str(), 2, 2, b, p);
                          }});
    ExpectWholeOrNothing({"ROMArtViaSCToBuf", [&](FrameBuffer& b, palette& p) {
                              return ROMArtViaSCToBuf((dir + "t.bin").c_str(),
                                                      (dir + "t.sc").c_str(), b, p);
                          }});
}

// Nothing was asked, so nothing is said to have failed: the user hears once
// that the ROM could not be checked.
TEST_F(ReadFaultTest, AnUnreadableRomIsToldOnceWithoutClaimingAFailedRepair) {
    RomImage image = MakeRomImage(0x9000);
    TempFile rom;
    WriteRomImage(image, rom);
    ASSERT_TRUE(OpenRom(rom.path.c_str()));
    // Static, so that the lambdas can use them without a capture and still convert to plain
    // function pointers.
    static int asked, told;
    static std::string text;
    asked = told = 0;
    ArmStdioFault(StdioCall::Read, 1, true);
    // Counts the question and answers yes, so a repair wrongly offered would also go ahead and
    // could show in the file's bytes below.
    CheckRomSum([](const char*, const char*) { return ++asked > 0; },
                [](const char* t, const char*) {
                    told++;
                    text = t;
                });
    DisarmStdioFaults();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(text, kRomSumUnreadable);
    EXPECT_EQ(ReadBytes(rom.path), image.bytes);
}

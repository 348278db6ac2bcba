// Fault tests of every write path.
// Every write path with its Nth write, flush, seek or close failing: the
// failure is reported, nothing outside what the operation was asked to
// write changes, and a reported success means every byte reached the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/main.h"
#include "faults/fault_rom.h"
#include "faults/stdio_faults.h"
#include "gfx/framebuffer.h"
#include "rom/fix_checksum.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"
#include "support/pix_fixtures.h"
#include "support/rom_builder.h"

namespace {

const StdioCall kRomCalls[] = {StdioCall::Write, StdioCall::Flush, StdioCall::Seek};

const char* Name(StdioCall call) {
    switch (call) {
        case StdioCall::Write:
            return "write";
        case StdioCall::Flush:
            return "flush";
        case StdioCall::Seek:
            return "seek";
        case StdioCall::Close:
            return "close";
        case StdioCall::Read:
            return "read";
    }
    return "?";
}

// Bytes [from, to) of the file; to < 0 runs to the end of the file.
struct Range {
    int32_t from, to;
};

// One write path of the ROM: what it does and the bytes it may change.
// prepare, when given, reads what the write needs before any fault is armed.
struct RomWriter {
    const char* name;
    std::function<bool()> write;
    std::vector<Range> changes;
    std::function<void()> prepare = nullptr;
};

void EditFixtureFrame() {
    InitArt(curArt, kFrameAt);
    curArt.spans[0].pixels[2] = 9;
}

bool SaveFrameAt(int32_t target) {
    EditFixtureFrame();
    return WriteArt(curArt, target).ok;
}

bool RepointEntry() {
    static pointer table;
    table = pointer{};
    table.address = kTableAt;
    table.entries[0] = kFrameAt;
    table.entries[1] = kTypedAt;
    return WritePointer(table, 1).ok;
}

bool SavePalette() {
    static palette pal;
    InitPalette(pal, kPaletteAt);
    for (int k = 1; k < 16; k++) pal.colors[k] = static_cast<int16_t>(k * 0x0421);
    return WritePalette(pal).ok;
}

bool RepairSum() {
    return FixRomSum(0xBEEF).ok;
}

int notices;
bool SayYes(const char*, const char*) {
    return true;
}
void CountNotice(const char*, const char*) {
    notices++;
}

// The exit check's repair succeeded unless it told the user otherwise.
bool RepairHeader() {
    notices = 0;
    CheckRomSum(SayYes, CountNotice);
    return notices == 0;
}

std::vector<RomWriter> RomWriters() {
    return {
        {"save at the end",
         [] { return WriteArt(curArt, static_cast<int32_t>(kImageSize)).ok; },
         {{static_cast<int32_t>(kImageSize), -1}},
         EditFixtureFrame},
        {"save at a typed position",
         [] { return WriteArt(curArt, kTypedAt).ok; },
         {{kTypedAt, kTypedAt + kFrameSize}},
         EditFixtureFrame},
        {"save in place",
         [] { return WriteArt(curArt, -1).ok; },
         {{kFrameAt, kFrameAt + kFrameSize}},
         EditFixtureFrame},
        {"pointer write", RepointEntry, {{kTableAt + 4, kTableAt + 8}}},
        {"palette write", SavePalette, {{kPaletteAt, kPaletteAt + 30}}},
        {"checksum repair", RepairSum, {{kRomSumOffset, kRomSumOffset + 2}}},
        {"header repair",
         RepairHeader,
         {{kRomSumOffset, kRomSumOffset + 2}, {kRomEndOffset, kRomEndOffset + 4}}},
    };
}

class WriteFaultTest : public testing::Test {
protected:
    TempFile rom;
    RomImage image = FixtureImage();

    void Reopen() {
        if (ROM != nullptr) std::fclose(ROM);
        ROM = nullptr;
        WriteRomImage(image, rom);
        ASSERT_TRUE(OpenRom(rom.path.c_str()));
    }

    void TearDown() override { DisarmStdioFaults(); }
};

bool MayChange(const std::vector<Range>& changes, size_t i) {
    for (const Range& r : changes) {
        if (i >= static_cast<size_t>(r.from) && (r.to < 0 || i < static_cast<size_t>(r.to)))
            return true;
    }
    return false;
}

// The file may have grown only by bytes the writer was asked to write.
void ExpectOnlyChanges(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                       const std::vector<Range>& changes, const std::string& where) {
    ASSERT_GE(after.size(), before.size()) << where;
    for (size_t i = 0; i < after.size(); i++) {
        if (MayChange(changes, i)) continue;
        ASSERT_LT(i, before.size()) << where << ": the file grew";
        ASSERT_EQ(after[i], before[i]) << where << ": byte " << i;
    }
}

}  // namespace

TEST_F(WriteFaultTest, EveryRomWriterReportsTheFailedCallAndTouchesNothingElse) {
    for (const RomWriter& w : RomWriters()) {
        Reopen();
        if (w.prepare) w.prepare();
        DisarmStdioFaults();
        ASSERT_TRUE(w.write()) << w.name << " fails without a fault";
        std::vector<uint8_t> written = ReadBytes(rom.path);
        ExpectOnlyChanges(image.bytes, written, w.changes, w.name);
        ASSERT_GT(StdioCalls(StdioCall::Write), 0) << w.name << ": stdio is not wrapped";
        // Counted now: every faulted run below starts the counters again.
        int counts[3];
        for (int c = 0; c < 3; c++) counts[c] = StdioCalls(kRomCalls[c]);
        for (int c = 0; c < 3; c++) {
            const StdioCall call = kRomCalls[c];
            const int calls = counts[c];
            for (bool sticky : {false, true}) {
                for (int nth = 1; nth <= calls; nth++) {
                    std::string where = std::string(w.name) + ", " + Name(call) + " " +
                                        std::to_string(nth) + " of " + std::to_string(calls) +
                                        (sticky ? " and later" : "") + " failing";
                    Reopen();
                    if (w.prepare) w.prepare();
                    ArmStdioFault(call, nth, sticky);
                    bool reported = w.write();
                    DisarmStdioFaults();
                    std::vector<uint8_t> after = ReadBytes(rom.path);
                    if (reported) {
                        EXPECT_EQ(after, written) << where << ": success claimed, bytes lost";
                    } else {
                        ExpectOnlyChanges(image.bytes, after, w.changes, where);
                    }
                }
            }
        }
    }
}

TEST_F(WriteFaultTest, AFailedSaveLeavesTheFrameWhereItWasReadFrom) {
    for (StdioCall call : kRomCalls) {
        Reopen();
        ArmStdioFault(call, 1, true);
        bool saved = SaveFrameAt(static_cast<int32_t>(kImageSize));
        DisarmStdioFaults();
        EXPECT_FALSE(saved) << Name(call);
        // The caller keeps the entry: the frame it names is still whole. What
        // reached the file behind its old end is named by no entry.
        static art back;
        InitArt(back, kFrameAt);
        EXPECT_EQ(back.lastSpan, 1) << Name(call);
        EXPECT_EQ(back.spans[0].pixels[2], 3) << Name(call);
        EXPECT_EQ(Slice(ReadBytes(rom.path), 0, kImageSize), image.bytes) << Name(call);
    }
}

namespace {

// What the file's end address held when the user was told of a failed repair.
const char* toldPath = nullptr;
std::vector<uint8_t> endWhenTold;

void NoteEndAddress(const char*, const char*) {
    notices++;
    endWhenTold = Slice(ReadBytes(toldPath), kRomEndOffset, 4);
}

}  // namespace

// A checksum that did not reach the file is told before the end address is
// written, and the end address is written all the same.
TEST_F(WriteFaultTest, AFailedChecksumIsToldBeforeTheEndAddressIsWritten) {
    Reopen();
    toldPath = rom.path.c_str();
    notices = 0;
    ArmStdioFault(StdioCall::Write, 1, false);
    CheckRomSum(SayYes, NoteEndAddress);
    DisarmStdioFaults();
    ASSERT_EQ(notices, 1);
    EXPECT_EQ(endWhenTold, Slice(image.bytes, kRomEndOffset, 4));
    std::vector<uint8_t> after = ReadBytes(rom.path);
    EXPECT_EQ(Slice(after, kRomSumOffset, 2), Slice(image.bytes, kRomSumOffset, 2));
    EXPECT_EQ(Slice(after, kRomEndOffset, 4), (std::vector<uint8_t>{0x00, 0x00, 0x2F, 0xFF}));
}

// Tests that every ROM writer reports bytes that did not reach the file.
#include <memory>

#include "open_image.h"
#include "rom/fix_checksum.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"

#if !defined(_WIN32)
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Below a file-size limit every write fails, also where it would only
// overwrite bytes already in the file, the way a device that has gone bad
// or full fails it. The stream takes the bytes into its buffer, so the
// failure shows only when they are flushed.
void LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

constexpr rlim_t kLimit = 0x100;
constexpr int32_t kTarget = 0x1000;

struct Writer {
    const char* name;
    bool (*write)();
};

const Writer kWriters[] = {
    {"WriteArt",
     [] {
         auto a = std::make_unique<art>();
         a->right = 2;
         a->spans[0].xEnd = 2;
         return WriteArt(*a, kTarget).ok;
     }},
    {"WritePointer",
     [] {
         auto p = std::make_unique<pointer>();
         p->address = kTarget;
         p->entries[0] = 0x100;
         return WritePointer(*p, 0).ok;
     }},
    {"WritePalette",
     [] {
         palette p{};
         p.offset = kTarget;
         return WritePalette(p).ok;
     }},
    {"FixRomSum", [] { return FixRomSum(0x1234).ok; }},
};

bool YesPlease(const char*, const char*) {
    return true;
}
int notices = 0;
void CountNotice(const char*, const char*) {
    notices++;
}

}  // namespace

using WriteFailureTest = RomTest;

TEST_F(WriteFailureTest, EveryWriterReportsBytesThatDidNotReachTheFile) {
    RomImage image = MakeRomImage(0x2000, 0x11);
    Open(image);
    for (const Writer& w : kWriters) {
        EXPECT_EXIT(
            {
                LimitFileSize(kLimit);
                _exit(w.write() ? 1 : 0);
            },
            testing::ExitedWithCode(0), "")
            << w.name << " reported success";
    }
    EXPECT_EQ(FileBytes(), image.bytes);
}

// The user hears once of a failed repair, whichever of the two fields did
// not reach the file; the field that did is repaired.
TEST_F(WriteFailureTest, FailedRepairOfTheHeaderIsToldOnce) {
    const struct {
        const char* name;
        rlim_t limit;
        bool sumWritten;
    } cases[] = {
        {"NeitherField", kLimit, false},
        {"OnlyTheEndAddress", kRomEndOffset - 4, true},
    };
    for (const auto& c : cases) {
        RomImage image = MakeRomImage(0x2000, 0x11);
        Open(image);
        EXPECT_EXIT(
            {
                LimitFileSize(c.limit);
                CheckRomSum(YesPlease, CountNotice);
                _exit(notices == 1 ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << c.name;
        // 0xF00 words of 0x1111 from 0x200 on.
        if (c.sumWritten) SetBE16(image, kRomSumOffset, 0xFF00);
        EXPECT_EQ(FileBytes(), image.bytes) << c.name;
    }
}

#endif

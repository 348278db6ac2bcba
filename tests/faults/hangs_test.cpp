// Tests that inputs asking for endless or enormous work return on their own.
// Inputs that ask for endless or enormous work: each operation returns on
// its own. Every case runs in a child process under a generous deadline
// (sanitizer builds run several times slower), so a hang fails the test
// instead of stalling the run; timing itself belongs to the benchmarks.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "app/main.h"
#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "io/hex_entry.h"
#include "io/import.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_art.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"
#include "support/pix_fixtures.h"
#include "support/rom_builder.h"

namespace {

constexpr unsigned kDeadlineSeconds = 20;

// The child's exit code, or -1 when it was killed (by the deadline's alarm
// or a crash).
int ExitCodeWithinDeadline(const std::function<int()>& fn) {
    pid_t pid = fork();
    if (pid == 0) {
        alarm(kDeadlineSeconds);
        _exit(fn());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class HangTest : public testing::Test {
protected:
    std::string dir = ScratchDir();

    void SetUp() override { fbuf.Init(735, 618); }
    void TearDown() override { fbuf.Delete(); }
};

}  // namespace

TEST_F(HangTest, RawTileCountsUpToTheLargestNumberTypedReadOnlyVisibleTiles) {
    WriteBytes(dir + "t.bin", Bytes(64, 0x12));
    palette pal = MakePalette({0x001F, 0x03E0});
    const int32_t big = ParseHexEntry("7FFFFFFF");
    const int32_t counts[][2] = {{big, big}, {big, 1}, {1, big}, {big, 2}};
    for (int mag : {1, 8}) {
        for (const auto& c : counts) {
            int code = ExitCodeWithinDeadline([&] {
                artMag = mag;
                UArtResult r = UArtToBuf((dir + "t.bin").c_str(), c[0], c[1], fbuf, pal);
                return r.ok && r.missingTiles > 0 ? 0 : 1;
            });
            EXPECT_EQ(code, 0) << c[0] << " x " << c[1] << " tiles at magnification " << mag;
        }
    }
}

namespace {

// A two-pixel file whose header claims a picture of the given size.
void ExpectRefusedAtOnce(const std::string& path, int32_t width, int32_t height) {
    BmpPicture picture;
    picture.rows = {{0x0000FF, 0x00FF00}};
    Bytes bmp = BuildBmp(picture);
    PutLE32(bmp, 18, static_cast<uint32_t>(width));
    PutLE32(bmp, 22, static_cast<uint32_t>(height));
    WriteBytes(path, bmp);
    const int32_t big = 0x7FFFFFFF;
    const int32_t portions[][4] = {
        {0, 0, kBitmapWholePicture, 0}, {0, 0, big, big}, {big - 2, big - 2, big, big}};
    for (const auto& p : portions) {
        int code = ExitCodeWithinDeadline([&] {
            palette pal = MakePalette({0x001F});
            IoResult r =
                BitmapToBuf(path.c_str(), fbuf, pal, kBitmapPaletteFlag, p[0], p[1], p[2], p[3]);
            return r.ok ? 1 : 0;
        });
        EXPECT_EQ(code, 0) << width << " x " << height << ", portion " << p[0] << ", " << p[1]
                           << ", " << p[2] << ", " << p[3];
    }
}

}  // namespace

TEST_F(HangTest, BitmapsClaimingTheLargestWidthOrHeightAreRefusedAtOnce) {
    ExpectRefusedAtOnce(dir + "wide.bmp", 0x7FFFFFFF, 2);
    ExpectRefusedAtOnce(dir + "tall.bmp", 2, 0x7FFFFFFF);
    ExpectRefusedAtOnce(dir + "upside.bmp", 2, -0x7FFFFFFF);
}

// The size the header promises must be checked without overflow.
TEST_F(HangTest, BitmapsClaimingTheLargestWidthAndHeightAreRefusedAtOnce) {
    ExpectRefusedAtOnce(dir + "huge.bmp", 0x7FFFFFFF, 0x7FFFFFFF);
}

TEST_F(HangTest, AFrameWhoseSpansNeverEndStopsAtTheRecordsCapacity) {
    // Empty spans with no end mark behind them, for a megabyte.
    Bytes rom(8, 0);
    while (rom.size() < (1 << 20)) rom.push_back(0x01);
    WriteBytes(dir + "spans.bin", rom);
    int code = ExitCodeWithinDeadline([&] {
        if (!OpenRom((dir + "spans.bin").c_str())) return 2;
        static art a;
        InitArt(a, 0);
        if (a.lastSpan != kMaxSpans - 1) return 1;
        ArtToBuf(a, palettes[0], fbuf);
        return BufToArt(a, palettes[0], fbuf) ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(HangTest, ACaptureOfAFullBufferIsRefusedAtOnce) {
    int code = ExitCodeWithinDeadline([&] {
        static art a;
        for (int mag = 1; mag <= 8; mag++) {
            artMag = mag;
            // Every other pixel opaque: the most runs a capture could meet.
            for (int y = 0; y < fbuf.height; y++)
                for (int x = 0; x < fbuf.width; x++)
                    fbuf.SetPixel(x, y, (x / mag + y / mag) % 2 ? 0x0000F8 : pcolor);
            if (BufToArt(a, palettes[0], fbuf)) return mag;
        }
        return 0;
    });
    EXPECT_EQ(code, 0) << "captured at magnification " << code;
}

TEST_F(HangTest, AnScFileOfAMillionLinesIsReadOnce) {
    std::string sc = "$Data:\n";
    const char* lines[] = {"T = 1, 2, 0x20\n", "no equals sign\n", "$Comment\n", "\n",
                           "T = 9, 9, 0x7FFFFFFF\n"};
    for (int i = 0; i < 1000000; i++) sc += lines[i % 5];
    WriteText(dir + "big.sc", sc);
    WriteBytes(dir + "tiles.bin", Bytes(64, 0x34));
    int code = ExitCodeWithinDeadline([&] {
        palette pal = MakePalette({0x001F, 0x03E0, 0x7C00, 0x7FFF});
        artMag = 1;
        ScResult r =
            ROMArtViaSCToBuf((dir + "tiles.bin").c_str(), (dir + "big.sc").c_str(), fbuf, pal);
        return r.ok && r.linesSkipped == 200000 ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

// A position of 7FFFFFFF typed for a save: the frame cannot end below the
// largest offset, so it is refused and the file does not grow.
TEST_F(HangTest, ASaveAtTheLargestTypedPositionIsRefused) {
    Bytes rom(0x400, 0);
    WriteBytes(dir + "rom.bin", rom);
    int code = ExitCodeWithinDeadline([&] {
        if (!OpenRom((dir + "rom.bin").c_str())) return 2;
        static art a;
        InitArt(a, 0);
        a.right = 2;
        a.spans[0].xEnd = 2;
        a.spans[0].pixels[0] = a.spans[0].pixels[1] = 5;
        if (WriteArt(a, ParseHexEntry("7FFFFFFF"))) return 1;
        return lof() == 0x400 ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << (code == 1 ? "saved" : "the file grew");
}

// A new address of 7FFFFFFF typed for a frame is stored and read back.
TEST_F(HangTest, TheLargestTypedAddressIsStoredAndReadBack) {
    Bytes rom(0x400, 0);
    WriteBytes(dir + "rom.bin", rom);
    int code = ExitCodeWithinDeadline([&] {
        if (!OpenRom((dir + "rom.bin").c_str())) return 2;
        static pointer p, back;
        p = pointer{};
        p.address = 0x100;
        p.entries[0] = ParseHexEntry("7FFFFFFF");
        if (!WritePointer(p, 0)) return 3;
        back = pointer{};
        InitPointer(back, 0x100);
        return back.entries[0] == 0x7FFFFFFF ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

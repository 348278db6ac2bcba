// Fault tests of the cause a failed write or read reports.
// What a failed write or read says: the cause of the call that failed, in
// the system's words, carried up to the reason the user reads, for every
// writer of the ROM and of the files beside it, and for the readers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/main.h"
#include "edit/rom_guard.h"
#include "faults/fault_rom.h"
#include "faults/stdio_faults.h"
#include "gfx/framebuffer.h"
#include "io/export.h"
#include "io/import.h"
#include "io/palette_file.h"
#include "io/png.h"
#include "io/whole_file.h"
#include "rom/fix_checksum.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"
#include "support/pix_fixtures.h"
#include "support/rom_builder.h"

namespace {

// How a write fails, as the C library reports it.
struct Cause {
    const char* name;
    int error;
    bool partWay;
    const char* says;
    IoKind kind;
};

const Cause kCauses[] = {
    {"a full disk", ENOSPC, false, "No space left on device", IoKind::kNoSpace},
    {"a file made immutable", EPERM, false, "Operation not permitted", IoKind::kNoPermission},
    {"a disk that fills part-way through the write", ENOSPC, true, "No space left on device",
     IoKind::kNoSpace},
};

// One writer: what it does, which of its writes meets the fault, and the
// words its reason puts before the cause.
struct Writer {
    const char* name;
    std::function<IoResult()> write;
    int nth;
    std::string before;

    Writer(const char* n, std::function<IoResult()> w, int at = 1, std::string words = {})
        : name(n), write(std::move(w)), nth(at), before(std::move(words)) {}
};

class CauseTest : public testing::Test {
protected:
    TempFile rom;
    std::string dir = ScratchDir();
    FrameBuffer preview;
    palette pal = MakePalette({0x001F, 0x03E0, 0x7C00});
    RomFileState session;

    void SetUp() override {
        preview.Init(20, 20);
        DrawAscii(preview, 1, 1, {"rg", "br"},
                  {{'r', c32to256(0x001F)}, {'g', c32to256(0x03E0)}, {'b', c32to256(0x7C00)}});
    }
    void TearDown() override {
        DisarmStdioFaults();
        preview.Delete();
    }

    void Reopen() {
        WriteRomImage(FixtureImage(), rom);
        ASSERT_TRUE(OpenRom(rom.path.c_str()).ok);
        InitArt(curArt, kFrameAt);
        curArt.spans[0].pixels[2] = 9;
        InitPalette(palettes[0], kPaletteAt);
        palettes[0].colors[3] = 0x1234;
        pointers[0] = pointer{};
        pointers[0].address = kTableAt;
        pointers[0].entries[0] = kFrameAt + 0x100;
        WatchRomFile(session, rom.path);
    }

    std::vector<Writer> Writers() {
        const std::string tiles = dir + "tiles.bin";
        return {
            {"save at the end", [] { return WriteArt(curArt, static_cast<int32_t>(kImageSize)); }},
            {"save in place", [] { return WriteArt(curArt, -1); }},
            {"pointer write", [] { return WritePointer(pointers[0], 0); }},
            {"palette write", [] { return WritePalette(palettes[0]); }},
            {"checksum write", [] { return FixRomSum(0xBEEF); }},
            {"ROM backup", [this] { return WriteRomBackup(session); }},
            {"bitmap export", [this] { return BufToBitmap((dir + "out.bmp").c_str(), preview); }},
            {"tile export", [this, tiles] { return BufToUArt(tiles.c_str(), preview, pal); }},
            {"tile export's palette file",
             [this, tiles] { return BufToUArt(tiles.c_str(), preview, pal); }, 2,
             "the palette file " + TplPath(tiles.c_str()) + " could not be written: "},
            {"TPL palette export",
             [this] { return PaletteToFile((dir + "out.tpl").c_str(), pal); }},
            {"palette file export",
             [this] { return ExportPaletteFile((dir + "out.pal").c_str(), pal); }},
            {"PNG export",
             [this] { return BufToPng((dir + "out.png").c_str(), preview, pal, artMag); }},
        };
    }
};

}  // namespace

TEST_F(CauseTest, EveryWriterNamesTheCauseOfTheWriteThatFailed) {
    for (const Writer& w : Writers()) {
        for (const Cause& c : kCauses) {
            SCOPED_TRACE(std::string(w.name) + " on " + c.name);
            Reopen();
            ArmStdioFault(StdioCall::Write, w.nth, !c.partWay, c.error, c.partWay);
            const IoResult r = w.write();
            ASSERT_GT(StdioCalls(StdioCall::Write), 0) << "stdio is not wrapped";
            DisarmStdioFaults();
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.reason, w.before + c.says);
            EXPECT_EQ(r.error, c.error);
            EXPECT_EQ(r.kind, c.kind);
        }
    }
}

// A write cut short leaves its first part in the file; the calls after it
// (the seek behind it, the flush) must not put a cause of theirs in its
// place.
TEST_F(CauseTest, AWriteThatFailsPartWayIsToldByItsOwnCause) {
    Reopen();
    ArmStdioFault(StdioCall::Write, 1, false, ENOSPC, true);
    const IoResult r = WriteArt(curArt, static_cast<int32_t>(kImageSize));
    DisarmStdioFaults();
    EXPECT_EQ(r.reason, "No space left on device");
    EXPECT_GT(ReadBytes(rom.path).size(), kImageSize) << "no part of the frame reached the file";
}

namespace {

struct Reader {
    const char* name;
    std::function<IoResult()> read;
    int nth;  // the read that fails, alone
    std::string says;
};

}  // namespace

TEST_F(CauseTest, EveryReaderNamesTheCauseOfTheReadThatFailed) {
    BmpPicture picture;
    picture.rows = {{0x0000FF, 0x00FF00}, {0xFF0000, 0x0000FF}};
    WriteBytes(dir + "p.bmp", BuildBmp(picture));
    WriteBytes(dir + "t.bin", Bytes(64, 0x12));
    WriteText(dir + "t.sc", "$Data:\nT = 0, 0, 0x0\n");
    WriteText(dir + "p.gpl", "GIMP Palette\n255 0 0 red\n");
    const std::string bmp = dir + "p.bmp", bin = dir + "t.bin", sc = dir + "t.sc";
    const std::string gpl = dir + "p.gpl";
    const std::vector<Reader> readers = {
        {"bitmap import",
         [&] { return BitmapToBuf(bmp.c_str(), preview, pal, 0, 0, 0, kBitmapWholePicture, 0); }, 1,
         "the file could not be read: Input/output error"},
        {"tile import", [&] { return IoResult(UArtToBuf(bin.c_str(), 1, 1, preview, pal)); }, 1,
         "the file could not be read: Input/output error"},
        {"SC file of an SC import",
         [&] { return IoResult(ROMArtViaSCToBuf(bin.c_str(), sc.c_str(), preview, pal)); }, 1,
         "the SC file could not be read: Input/output error"},
        {"ROM of an SC import",
         [&] { return IoResult(ROMArtViaSCToBuf(bin.c_str(), sc.c_str(), preview, pal)); }, 3,
         "the ROM image could not be read: Input/output error"},
        {"PNG import",
         [&] {
             PngPicture png;
             return ReadPng(bin.c_str(), png);
         },
         1, "Input/output error"},
        {"palette file import", [&] { return IoResult(ImportPaletteFile(gpl.c_str(), pal)); }, 1,
         "Input/output error"},
        {"whole file",
         [&] {
             std::vector<uint8_t> bytes;
             return LoadWholeFile(bin.c_str(), bytes, 1 << 20);
         },
         1, "Input/output error"},
        {"ROM backup", [this] { return WriteRomBackup(session); }, 1,
         "the ROM could not be read: Input/output error"},
    };
    for (const Reader& rd : readers) {
        SCOPED_TRACE(rd.name);
        Reopen();
        ArmStdioFault(StdioCall::Read, rd.nth, false);
        const IoResult r = rd.read();
        DisarmStdioFaults();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, rd.says);
        EXPECT_EQ(r.error, EIO);
        EXPECT_EQ(r.kind, IoKind::kFailed);
    }
}

namespace {

// Sets or clears the file's immutable flag; false where the file system or
// the user may not (it takes root and a file system that keeps the flag).
bool SetImmutable(const std::string& path, bool on) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
}

}  // namespace

// The same causes without injection, where the system lets the test make a
// file immutable: the open ROM stream and an export's target.
TEST_F(CauseTest, ARealImmutableFileIsToldAsNotPermitted) {
    Reopen();
    const std::string target = dir + "old.bmp";
    WriteBytes(target, {'o', 'l', 'd'});
    if (!SetImmutable(rom.path, true) || !SetImmutable(target, true)) {
        SetImmutable(rom.path, false);
        GTEST_SKIP() << "files cannot be made immutable here";
    }
    const IoResult saved = WritePalette(palettes[0]);
    const IoResult exported = BufToBitmap(target.c_str(), preview);
    SetImmutable(rom.path, false);
    SetImmutable(target, false);
    EXPECT_EQ(saved.reason, "Operation not permitted");
    EXPECT_EQ(exported.reason, "Operation not permitted");
    EXPECT_EQ(ReadBytes(target), (Bytes{'o', 'l', 'd'}));
}

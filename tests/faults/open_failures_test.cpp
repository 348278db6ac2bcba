// Tests of files that cannot be opened as asked.
// Files that cannot be opened as asked: a missing file, a folder, a file
// without write or read permission, a path through a file. Each open is
// refused with errno naming the cause (the window shows it), and nothing
// changes: a ROM opened before stays current and usable, an import draws
// nothing. All of it runs as an unprivileged user, since root ignores modes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/main.h"
#include "edit/rom_guard.h"
#include "gfx/framebuffer.h"
#include "io/import.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_art.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"
#include "support/pix_fixtures.h"
#include "support/rom_builder.h"

namespace {

constexpr int32_t kFrameAt = 0x400;

// Group 0's pointer table is far into the image, so a small ROM reads its
// first frame from offset 0; put one there.
Bytes SmallRom() {
    Bytes rom(0x800, 0x5A);
    const Bytes frame = {0xFF, 0xFE, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0xFE,
                         0x02, 0x00, 0x00, 3,    4,    1,    2,    0,    0};
    std::copy(frame.begin(), frame.end(), rom.begin());
    std::copy(frame.begin(), frame.end(), rom.begin() + kFrameAt);
    return rom;
}

struct BadPath {
    const char* what;
    std::string path;
    int error;
};

// Folder and files for the cases, made by root before the child drops its rights.
std::vector<BadPath> BadPaths(const std::string& dir) {
    WriteBytes(dir + "readonly.bin", SmallRom());
    chmod((dir + "readonly.bin").c_str(), 0444);
    WriteBytes(dir + "noaccess.bin", SmallRom());
    chmod((dir + "noaccess.bin").c_str(), 0000);
    mkdir((dir + "folder.bin").c_str(), 0777);
    WriteBytes(dir + "plain", SmallRom());
    return {
        {"a missing file", dir + "missing.bin", ENOENT},
        {"a folder", dir + "folder.bin", EISDIR},
        {"a read-only file", dir + "readonly.bin", EACCES},
        {"a file without access", dir + "noaccess.bin", EACCES},
        {"a path through a file", dir + "plain/rom.bin", ENOTDIR},
        {"an empty path", "", ENOENT},
    };
}

std::string PublicScratchDir() {
    std::string dir = ScratchDir();
    chmod(dir.c_str(), 0777);
    return dir;
}

// Child exit codes name the first thing that went wrong.
enum Outcome { kFine, kOpened, kWrongErrno, kStateChanged, kRomUnusable, kSetup };

struct Snapshot {
    FILE* rom;
    bool open;
    std::vector<unsigned char> tables;
};

Snapshot Take() {
    Snapshot s{ROM, rom_open, {}};
    auto add = [&s](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        s.tables.insert(s.tables.end(), b, b + n);
    };
    add(pointers, sizeof pointers);
    add(palettes, sizeof palettes);
    add(&curArt, sizeof curArt);
    return s;
}

bool Same(const Snapshot& a, const Snapshot& b) {
    return a.rom == b.rom && a.open == b.open && a.tables == b.tables;
}

using OpenFailureTest = testing::Test;

}  // namespace

TEST_F(OpenFailureTest, ARefusedOpenNamesTheCauseAndKeepsTheOpenRom) {
    std::string dir = PublicScratchDir();
    WriteBytes(dir + "good.bin", SmallRom());
    chmod((dir + "good.bin").c_str(), 0666);
    for (const BadPath& bad : BadPaths(dir)) {
        int outcome = RunInChild([&] {
            if (!OpenRom((dir + "good.bin").c_str())) return int{kSetup};
            Snapshot before = Take();
            errno = 0;
            if (OpenRom(bad.path.c_str())) return int{kOpened};
            if (errno != bad.error) return int{kWrongErrno};
            if (!Same(before, Take())) return int{kStateChanged};
            // The ROM opened before still reads and writes.
            static art frame;
            InitArt(frame, kFrameAt);
            if (frame.lastSpan != 0 || frame.spans[0].pixels[1] != 4) return int{kRomUnusable};
            if (!WriteArt(frame, lof())) return int{kRomUnusable};
            return int{kFine};
        });
        EXPECT_EQ(outcome, kFine) << bad.what;
    }
}

struct Import {
    const char* name;
    std::function<IoResult(FrameBuffer&, palette&)> run;
};

std::vector<Import> ImportsOf(const std::string& path, const std::string& sc) {
    return {
        {"BitmapToBuf",
         [=](FrameBuffer& b, palette& p) {
             return BitmapToBuf(path.c_str(), b, p, kBitmapPaletteFlag, 0, 0, kBitmapWholePicture,
                                0);
         }},
        {"UArtToBuf",
         [=](FrameBuffer& b, palette& p) { return UArtToBuf(path.c_str(), 2, 2, b, p); }},
        {"ROMArtViaSCToBuf, its ROM",
         [=](FrameBuffer& b, palette& p) {
             return ROMArtViaSCToBuf(path.c_str(), sc.c_str(), b, p);
         }},
        {"ROMArtViaSCToBuf, its SC file",
         [=](FrameBuffer& b, palette& p) {
             return ROMArtViaSCToBuf(sc.c_str(), path.c_str(), b, p);
         }},
    };
}

// Runs the import as an unprivileged user; it must refuse with a reason,
// drawing nothing and keeping the palette.
int RefusedInChild(const Import& imp) {
    return RunInChild([&] {
        FrameBuffer buf;
        buf.Init(64, 48);
        palette pal = MakePalette({0x001F, 0x03E0});
        palette before = pal;
        IoResult r = imp.run(buf, pal);
        if (r.ok) return int{kOpened};
        if (r.reason.empty()) return int{kWrongErrno};
        for (int y = 0; y < buf.height; y++)
            for (int x = 0; x < buf.width; x++)
                if (static_cast<uint32_t>(buf.GetPixel(x, y)) != pcolor) return int{kStateChanged};
        if (std::memcmp(&pal, &before, sizeof pal) != 0) return int{kStateChanged};
        return int{kFine};
    });
}

std::string ScFile(const std::string& dir) {
    WriteText(dir + "tiles.sc", "$Data:\nT = 0, 0, 0x0\n");
    chmod((dir + "tiles.sc").c_str(), 0644);
    return dir + "tiles.sc";
}

TEST_F(OpenFailureTest, ImportsRefuseFilesTheyCannotOpenAndDrawNothing) {
    std::string dir = PublicScratchDir();
    std::string sc = ScFile(dir);
    for (const BadPath& bad : BadPaths(dir)) {
        if (bad.path.find("readonly") != std::string::npos) continue;
        if (bad.error == EISDIR) continue;
        for (const Import& imp : ImportsOf(bad.path, sc))
            EXPECT_EQ(RefusedInChild(imp), kFine) << imp.name << " on " << bad.what;
    }
}

// Opening a folder for reading succeeds here; the reads then fail, which
// must not pass for a short file.
TEST_F(OpenFailureTest, ImportsRefuseAFolderAsTheirFile) {
    std::string dir = PublicScratchDir();
    std::string sc = ScFile(dir);
    mkdir((dir + "folder.bin").c_str(), 0777);
    for (const Import& imp : ImportsOf(dir + "folder.bin", sc))
        EXPECT_EQ(RefusedInChild(imp), kFine) << imp.name;
}

TEST_F(OpenFailureTest, ImportsReadFilesTheyMayNotWrite) {
    std::string dir = PublicScratchDir();
    Bytes tiles(64, 0x12);
    WriteBytes(dir + "tiles.bin", tiles);
    WriteText(dir + "tiles.sc", "$Data:\nT = 0, 0, 0x0\n");
    BmpPicture picture;
    picture.rows = {{0x0000FF, 0x00FF00}};
    WriteBytes(dir + "pic.bmp", BuildBmp(picture));
    for (const char* f : {"tiles.bin", "tiles.sc", "pic.bmp"}) chmod((dir + f).c_str(), 0444);
    int outcome = RunInChild([&] {
        FrameBuffer buf;
        buf.Init(64, 48);
        palette pal = MakePalette({0x001F, 0x03E0});
        std::string t = dir + "tiles.bin", sc = dir + "tiles.sc", bmp = dir + "pic.bmp";
        if (!BitmapToBuf(bmp.c_str(), buf, pal, 0, 0, 0, kBitmapWholePicture, 0).ok) return 1;
        if (!UArtToBuf(t.c_str(), 1, 2, buf, pal).ok) return 2;
        if (!ROMArtViaSCToBuf(t.c_str(), sc.c_str(), buf, pal).ok) return 3;
        return 0;
    });
    EXPECT_EQ(outcome, 0) << "1: bitmap, 2: raw tiles, 3: SC import refused a read-only file";
}

// Unix lets a file go while it is open. The editor can still read it, but
// the check before every write says it is gone, so nothing is written into
// a file no one will see again.
TEST_F(OpenFailureTest, ARomRemovedWhileOpenIsToldBeforeAnyWrite) {
    std::string dir = ScratchDir();
    WriteBytes(dir + "gone.bin", SmallRom());
    ASSERT_TRUE(OpenRom((dir + "gone.bin").c_str()));
    RomFileState state;
    WatchRomFile(state, dir + "gone.bin");
    ASSERT_EQ(RomFileChange(state), "");
    ASSERT_EQ(std::remove((dir + "gone.bin").c_str()), 0);
    static art frame;
    InitArt(frame, kFrameAt);
    EXPECT_EQ(frame.spans[0].pixels[0], 3);
    EXPECT_NE(RomFileChange(state).find("deleted or renamed"), std::string::npos)
        << RomFileChange(state);
    EXPECT_FALSE(FileExists(dir + "gone.bin"));
}

// Another program cuts the file short while it is open: the check before a
// write names the lengths, so a save no longer lands at the new end.
TEST_F(OpenFailureTest, ARomCutShortWhileOpenIsToldBeforeAnyWrite) {
    std::string dir = ScratchDir();
    WriteBytes(dir + "cut.bin", SmallRom());
    ASSERT_TRUE(OpenRom((dir + "cut.bin").c_str()));
    RomFileState state;
    WatchRomFile(state, dir + "cut.bin");
    ASSERT_EQ(truncate((dir + "cut.bin").c_str(), 0x100), 0);
    EXPECT_EQ(lof(), 0x100);
    EXPECT_NE(RomFileChange(state).find("cut short from 2048 bytes to 256 bytes"),
              std::string::npos)
        << RomFileChange(state);
    EXPECT_EQ(ReadBytes(dir + "cut.bin").size(), 0x100u);
}

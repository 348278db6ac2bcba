// Win32 tests of files dropped on the window and files named on the command line.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <utility>

#include "app/main.h"
#include "res/resource.h"
#include "rom/quillox_palette.h"
#include "support/bmp_builder.h"
#include "support/files.h"
#include "support/rom_builder.h"
#include "ui/bitmap_import.h"
#include "ui/dlg_main.h"
#include "ui/main_drop.h"
#include "ui/main_rom.h"
#include "ui/rom_writes.h"
#include "win32/io/io_fixture.h"

namespace {

const char kBoxCaption[] = "Quillox Art Editor";
const char kDialog[] = "Bitmap Importing Options";
const char kQuestion[] = "Question";

// A drop as the shell hands one to a window: a DROPFILES header, then each
// path with its zero byte, then one more zero byte. The window frees it.
HDROP MakeDrop(const std::vector<std::string>& paths) {
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths) size += path.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->pt = {40, 40};
    header->fWide = FALSE;
    char* at = reinterpret_cast<char*>(header) + sizeof(DROPFILES);
    for (const std::string& path : paths) {
        memcpy(at, path.c_str(), path.size() + 1);
        at += path.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// A ROM image whose group 0 palette slot 1 holds the colour, so which ROM
// is open shows in the palette.
std::string WriteRom(const std::string& path, uint16_t slot1, bool looksLikeRom = true) {
    RomImage image = MakeRomImage(0x6000);
    if (looksLikeRom) SetBytes(image, 0x100, {'S', 'E', 'G', 'A'});
    SetBE16(image, kGroup0Palette, slot1);
    WriteBytes(path, image.bytes);
    return path;
}

// Four pixels of fixture colours, slots 1 to 4 from left to right.
std::string WritePicture(const std::string& path) {
    BmpPicture bmp;
    bmp.rows = {{SlotColor(1), SlotColor(2), SlotColor(3), SlotColor(4)}};
    WriteBytes(path, BuildBmp(bmp));
    return path;
}

class Drop : public testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempDir("drop");
        ASSERT_FALSE(dir.empty());
        OpenFixtureRom(dir);
        hMain = MainWindow();
    }

    std::vector<ModalSeen> DropOn(const std::vector<std::string>& paths,
                                  std::vector<ModalStep> steps) {
        std::vector<ModalSeen> seen = WatchWhile(
            hMain, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0, std::move(steps));
        PumpMessages(50);
        return seen;
    }

    std::string dir;
    HWND hMain = nullptr;
};

TEST_F(Drop, RomOpensAsTheOpenCommandOpensIt) {
    const std::string other = WriteRom(dir + "\\other.32x", 0x0123);
    std::vector<ModalSeen> seen = DropOn({other}, {});
    EXPECT_TRUE(AllAnswered(seen)) << Describe(seen);
    EXPECT_TRUE(seen.empty()) << Describe(seen);
    EXPECT_STREQ(RomPath(), other.c_str());
    EXPECT_EQ(palettes[0].colors[1], 0x0123);
    EXPECT_EQ(SendDlgItemMessageA(hMain, IDC_GROUP_LIST, LB_GETCOUNT, 0, 0), 80);
}

TEST_F(Drop, RomWithAnotherExtensionOpensWhenItLooksLikeOne) {
    const std::string other = WriteRom(dir + "\\Quillox (World).md", 0x0456);
    std::vector<ModalSeen> seen = DropOn({other}, {});
    EXPECT_TRUE(seen.empty()) << Describe(seen);
    EXPECT_STREQ(RomPath(), other.c_str());
    EXPECT_EQ(palettes[0].colors[1], 0x0456);
}

// The question of the Open command about a file that does not look like a
// ROM: No keeps the ROM that was open, Yes opens the file.
TEST_F(Drop, FileThatDoesNotLookLikeARomOpensOnlyOnYes) {
    const std::string odd = WriteRom(dir + "\\odd.bin", 0x0789, false);
    std::vector<ModalSeen> seen =
        DropOn({odd}, {{kQuestion, PressButton(IDNO), TextHas("does not look like a 32X ROM")}});
    ASSERT_TRUE(AllAnswered(seen)) << Describe(seen);
    EXPECT_STREQ(RomPath(), FixtureRomPath().c_str());
    EXPECT_EQ(palettes[0].colors[1], kTestSlots[0]);

    seen = DropOn({odd}, {{kQuestion, PressButton(IDYES), TextHas(odd)}});
    ASSERT_TRUE(AllAnswered(seen)) << Describe(seen);
    EXPECT_STREQ(RomPath(), odd.c_str());
    EXPECT_EQ(palettes[0].colors[1], 0x0789);
}

TEST_F(Drop, AnythingElseIsRefusedNamingIt) {
    const std::string notes = dir + "\\notes.txt";
    WriteBytes(notes, Bytes{'h', 'i', '\n'});
    const std::string missing = dir + "\\gone.dat";
    const std::pair<std::string, std::string> cases[] = {
        {notes,
         "It is not a ROM image (.bin, .smd, .32x), a picture (.bmp, .png) or a palette file "
         "(.pal, .gpl, .act)."},
        {missing, "It does not exist or cannot be read."},
    };
    for (const auto& [path, reason] : cases) {
        std::vector<ModalSeen> seen = DropOn({path}, {{kBoxCaption, PressButton(IDOK)}});
        ASSERT_TRUE(AllAnswered(seen)) << Describe(seen);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, "The file was not opened.\n\n" + path + "\n\n" + reason);
        EXPECT_STREQ(RomPath(), FixtureRomPath().c_str());
    }
}

TEST_F(Drop, OfSeveralFilesTheFirstIsTakenAndTheUserTold) {
    const std::string first = WriteRom(dir + "\\first.bin", 0x0111);
    const std::string second = WriteRom(dir + "\\second.bin", 0x0222);
    std::vector<ModalSeen> seen =
        DropOn({first, second, dir + "\\third.txt"}, {{kBoxCaption, PressButton(IDOK)}});
    ASSERT_TRUE(AllAnswered(seen)) << Describe(seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text,
              "3 files were dropped on the window; only the first is taken:\n\n" + first);
    EXPECT_STREQ(RomPath(), first.c_str());
    EXPECT_EQ(palettes[0].colors[1], 0x0111);
}

TEST_F(Drop, PictureOpensTheBitmapImportDialogWithItChosen) {
    const std::string picture = WritePicture(dir + "\\four.bmp");
    std::string shownFile;
    auto lookAndAccept = [&shownFile](HWND box) {
        shownFile = WindowText(GetDlgItem(box, IDC_BI_FILENAME));
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    std::vector<ModalSeen> seen = DropOn({picture}, {{kDialog, lookAndAccept}});
    ASSERT_TRUE(AllAnswered(seen)) << Describe(seen);
    EXPECT_EQ(shownFile, picture);
    EXPECT_STREQ(bi_filename, picture.c_str());
    for (int x = 0; x < 4; ++x) EXPECT_EQ(ArtPixel(x, 0), SlotColor(x + 1)) << x;
    EXPECT_EQ(ArtPixel(4, 0), pcolor);
}

// As Art > "Import palette...": the frame is recoloured and the ROM is
// written only on Yes.
TEST_F(Drop, PaletteFileIsImportedAsTheMenuImportsIt) {
    const std::string pal = dir + "\\two.gpl";
    const std::string text = "GIMP Palette\nName: two\n#\n200 200 200\tclear\n255 0 0\tred\n";
    WriteBytes(pal, Bytes(text.begin(), text.end()));
    const Bytes romBefore = ReadBytes(FixtureRomPath());
    std::vector<ModalSeen> seen =
        DropOn({pal}, {{kQuestion, PressButton(IDNO), TextHas("Write palette to actual ROM?")}});
    ASSERT_TRUE(AllAnswered(seen)) << Describe(seen);
    EXPECT_EQ(palettes[0].colors[1], 0x001F);
    EXPECT_EQ(ReadBytes(FixtureRomPath()), romBefore);
}

TEST_F(Drop, PictureOrPaletteWithoutAnOpenRomIsRefused) {
    const std::string picture = WritePicture(dir + "\\four.bmp");
    const std::string pal = dir + "\\none.pal";
    WriteBytes(pal, Bytes{'J'});
    rom_open = false;
    for (const std::string& path : {picture, pal}) {
        std::vector<ModalSeen> seen =
            DropOn({path}, {{kBoxCaption, PressButton(IDOK), TextHas("No ROM is open")}});
        EXPECT_TRUE(AllAnswered(seen)) << Describe(seen);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_NE(seen[0].text.find(path), std::string::npos) << seen[0].text;
    }
    rom_open = true;
}

// While a box of the window is open the window is disabled: a drop then
// does nothing, and its memory is still given back.
TEST_F(Drop, DisabledWindowTakesNoDrop) {
    const std::string other = WriteRom(dir + "\\other.bin", 0x0333);
    EnableWindow(hMain, FALSE);
    std::vector<ModalSeen> seen = DropOn({other, other}, {});
    EnableWindow(hMain, TRUE);
    EXPECT_TRUE(seen.empty()) << Describe(seen);
    EXPECT_STREQ(RomPath(), FixtureRomPath().c_str());
}

// Windows names a file dropped on the .exe, or opened with it, on the
// command line; it goes the way of a dropped file.
TEST_F(Drop, FilesNamedOnTheCommandLineOpenAsDroppedOnes) {
    const std::string first = WriteRom(dir + "\\start.bin", 0x0444);
    ModalWatch watch;
    StartWatch(watch, {});
    OpenNamedFiles(hMain, {first});
    std::vector<ModalSeen> seen = EndWatch(watch);
    EXPECT_TRUE(seen.empty()) << Describe(seen);
    EXPECT_STREQ(RomPath(), first.c_str());
    EXPECT_EQ(palettes[0].colors[1], 0x0444);

    StartWatch(watch, {{kBoxCaption, PressButton(IDOK)}, {kBoxCaption, PressButton(IDOK)}});
    OpenNamedFiles(hMain, {dir + "\\readme.txt", first});
    seen = EndWatch(watch);
    ASSERT_TRUE(AllAnswered(seen)) << Describe(seen);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "2 files were named on the command line; only the first is taken:\n\n" +
                                dir + "\\readme.txt");
    EXPECT_NE(seen[1].text.find("readme.txt"), std::string::npos) << seen[1].text;

    StartWatch(watch, {});
    OpenNamedFiles(hMain, {});
    EXPECT_TRUE(EndWatch(watch).empty());
}

// A file chooser moves the current folder, so a path named relative to the
// folder the editor started in is kept whole.
TEST_F(Drop, RelativePathOnTheCommandLineIsKeptWhole) {
    WriteRom(dir + "\\here.bin", 0x0555);
    char before[MAX_PATH];
    GetCurrentDirectoryA(sizeof before, before);
    SetCurrentDirectoryA(dir.c_str());
    ModalWatch watch;
    StartWatch(watch, {});
    OpenNamedFiles(hMain, {"here.bin"});
    std::vector<ModalSeen> seen = EndWatch(watch);
    SetCurrentDirectoryA(before);
    EXPECT_TRUE(seen.empty()) << Describe(seen);
    EXPECT_STREQ(RomPath(), (dir + "\\here.bin").c_str());
    EXPECT_EQ(palettes[0].colors[1], 0x0555);
}

}  // namespace

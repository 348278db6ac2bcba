// Win32 tests of the file behind the open ROM.
// The file behind the open ROM: one changed behind the editor's back is
// never written to, a file that is no ROM image is opened only when the
// user says so, one too large for a ROM image not at all, and no export
// replaces the open ROM.
#include "rom/rom_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "rom/fix_checksum.h"
#include "ui/main_rom.h"
#include "ui/rom_writes.h"
#include "win32/safety/safety_window.h"

namespace {

using RomFile = SafetyTest;

// Changes, replaces or misnames files around the open ROM, then checks three things: the boxes the
// editor opened, the bytes on disk and the names left in the directory. Changes from outside go
// through host programs, because the editor itself holds the ROM open. Each test takes a snapshot
// before its command and expects the same bytes or file list after a refusal. SizeOf reads a
// length from the file's attributes, so the 3 GiB file need not be loaded, and gives -1 when the
// path can't be queried.
int64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    // The high half is widened before the shift, and the result has 64 bits, so 3 GiB stays
    // 3221225472 instead of turning negative.
    return int64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// Each case opens a fresh ROM, alters it from outside, tries a save and then closes the window,
// since both the save and the exit check could write to the path.
TEST_F(RomFile, ARomChangedBehindTheEditorsBackIsNeverWrittenTo) {
    struct Case {
        const char* name;
        const char* change;  // what the box says changed
        bool gone;           // nothing is left at the path
    };
    // The text in the second column must appear in the error box, so each kind of change has to be
    // told apart, not merely noticed.
    const Case cases[] = {
        {"removed", "deleted or renamed", true},
        {"renamed away", "deleted or renamed", true},
        {"replaced", "Another file has taken its place", false},
        // cp over it: the file itself stays, its length and header too.
        {"copied over", "Its content has changed since the editor last read or wrote it", false},
        {"cut short", "cut short from 2359296 bytes to 1000 bytes", false},
        {"grown", "grew from 2359296 bytes to 2363392 bytes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The exit check at the end of a pass closes the window, so the next pass needs a new one
        // before it can open its ROM.
        if (!IsWindow(hMain)) hMain = CreateMain();
        OpenFresh((std::string(c.name) + ".bin").c_str());
        const std::string host = HostPath(rom);
        const std::string name = c.name;
        Bytes other = before;
        // One byte inside the header differs, so the file that takes the ROM's place has the same
        // length but not the same content.
        other[0x120] ^= 0xFF;
        if (name == "removed") {
            ASSERT_TRUE(RunOnHost({"rm", host}));
        }
        if (name == "renamed away") {
            ASSERT_TRUE(RunOnHost({"mv", host, host + ".moved"}));
        }
        // The move puts a different file at the path, while the editor's open handle still belongs
        // to the one it loaded.
        if (name == "replaced") {
            ASSERT_TRUE(WriteBytes(rom + ".new", other));
            ASSERT_TRUE(RunOnHost({"mv", host + ".new", host}));
        }
        if (name == "copied over") {
            Bytes copy = before;
            // 0x200000 lies far behind the 512-byte header, so neither the length nor the header
            // gives this change away; the content has to be compared.
            copy[0x200000] ^= 0xFF;
            ASSERT_TRUE(WriteBytes(rom + ".new", copy));
            ASSERT_TRUE(RunOnHost({"cp", host + ".new", host}));
            ASSERT_TRUE(RunOnHost({"rm", host + ".new"}));
        }
        if (name == "cut short") {
            ASSERT_TRUE(RunOnHost({"truncate", "-s", "1000", host}));
        }
        if (name == "grown") {
            // This is 4096 bytes more than the fixture's 2359296; truncate fills the added part
            // with zeros.
            ASSERT_TRUE(RunOnHost({"truncate", "-s", "2363392", host}));
        }
        // Taken after the outside change and before the save: these are the bytes that both the
        // save and the exit check must leave alone.
        const Bytes left = c.gone ? Bytes() : ReadBytes(rom);

        const std::vector<ModalSeen> met = SaveAtEnd();
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        // The end-of-file question comes first and the refusal second. A third box would mean that
        // the save went on asking or failed twice.
        ASSERT_EQ(met.size(), 2u) << Describe(met);
        EXPECT_TRUE(Names(met[1].text, rom)) << met[1].text;
        EXPECT_NE(met[1].text.find(c.change), std::string::npos) << met[1].text;
        EXPECT_EQ(Exists(rom), !c.gone);
        if (!c.gone) {
            EXPECT_EQ(ReadBytes(rom), left);
        }
        // The editor's handle could still reach the file under its new name, so that file is
        // checked for stray writes too.
        if (name == "renamed away") {
            EXPECT_EQ(ReadBytes(rom + ".moved"), before);
        }
        for (const std::string& file : FilesIn(dir)) {
            EXPECT_EQ(file.find(".bak"), std::string::npos)
                << file << ": a backup of a file that is not the one opened";
        }

        // Nor does the exit check touch it.
        const std::vector<ModalSeen> closing = WatchWhile(
            hMain, WM_CLOSE, 0, 0, {{kEditor, PressButton(IDOK), TextHas("not checked")}});
        PumpMessages();
        EXPECT_TRUE(AllAnswered(closing)) << Describe(closing);
        EXPECT_TRUE(Names(closing[0].text, rom)) << closing[0].text;
        EXPECT_EQ(Exists(rom), !c.gone);
        if (!c.gone) {
            EXPECT_EQ(ReadBytes(rom), left);
        }
    }
}

TEST_F(RomFile, AFileThatIsNoRomImageIsOpenedOnlyWhenTheUserSaysSo) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // At 974 bytes the picture is longer than a header, so its length can't be the reason given;
    // what it lacks is the mark at 0x100.
    png.resize(974, 0x5A);
    const struct {
        const char* name;
        Bytes bytes;
        // The reason is compared as part of the whole question. The 511-byte file of zeros has no
        // "SEGA" either, yet the length is what must be named.
        const char* why;
    } cases[] = {
        {"empty.bin", {}, "it is 0 bytes long, shorter than its 512-byte header"},
        {"picture.png", png, "it has no \"SEGA\" at offset 0x100"},
        {"short.bin", Bytes(0x1FF, 0), "it is 511 bytes long, shorter than its 512-byte header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "\\" + c.name;
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        const std::vector<ModalSeen> met =
            Command(hMain, IDM_OPEN, 0,
                    WithErrorBoxes({{"Load a Quillox Rom", TypeFileName(path)},
                                    {"Question", PressButton(IDNO), TextHas("Open it anyway?")}}));
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        ASSERT_EQ(met.size(), 2u) << Describe(met);
        EXPECT_EQ(met[1].text,
                  path + " does not look like a 32X ROM image (" + c.why + "). Open it anyway?");
        EXPECT_EQ(ReadBytes(path), c.bytes);
        // After No the editor must still work on the fixture, not on the file it was asked about.
        EXPECT_TRUE(Names(RomPath(), rom)) << "the open ROM changed";
    }
    // Yes opens it as asked.
    const std::string path = dir + "\\picture.png";
    // The same picture again, now with Yes. The fixture is no longer the open ROM and must be left
    // unchanged by the switch.
    const std::vector<ModalSeen> met =
        Command(hMain, IDM_OPEN, 0,
                {{"Load a Quillox Rom", TypeFileName(path)},
                 {"Question", PressButton(IDYES), TextHas("Open it anyway?")}});
    EXPECT_TRUE(AllAnswered(met)) << Describe(met);
    EXPECT_TRUE(Names(RomPath(), path));
    EXPECT_EQ(ReadBytes(rom), before);
}

// A file over 2 GiB (sparse: it takes no room) is refused once, and the
// exit check never claims a repair it did not offer.
TEST_F(RomFile, AFileTooLargeForARomImageIsRefusedOnce) {
    const std::string big = dir + "\\huge.bin";
    ASSERT_TRUE(WriteBytes(big, {}));
    // 3G is above 2147483647, the largest signed 32-bit value, so a length held in 32 signed bits
    // would go wrong here.
    ASSERT_TRUE(RunOnHost({"truncate", "-s", "3G", HostPath(big)}));
    const std::vector<ModalSeen> met =
        Command(hMain, IDM_OPEN, 0,
                WithErrorBoxes(
                    {{"Load a Quillox Rom", TypeFileName(big)}, {"Question", PressButton(IDNO)}}));
    ASSERT_TRUE(AllAnswered(met)) << Describe(met);
    // The file chooser and one error box. The step for a question is there so that an unwanted
    // "Open it anyway?" would be answered and show up in this check.
    ASSERT_EQ(met.size(), 2u) << Describe(met);
    EXPECT_NE(met[1].text.find("too large to be a ROM image"), std::string::npos) << met[1].text;
    EXPECT_TRUE(Names(met[1].text, big)) << met[1].text;
    EXPECT_EQ(SizeOf(big), int64_t(3) << 30);
    EXPECT_TRUE(Names(RomPath(), rom));

    const std::vector<ModalSeen> closing = CloseMain(hMain, IDNO);
    EXPECT_TRUE(AllAnswered(closing)) << Describe(closing);
    // The refused file must leave nothing behind that makes the exit check report on it.
    for (const ModalSeen& box : closing) EXPECT_NE(box.text, kRomSumNotFixed);
    EXPECT_EQ(SizeOf(big), int64_t(3) << 30);
    EXPECT_EQ(ReadBytes(rom), before);
}

TEST_F(RomFile, NoExportReplacesTheOpenRomHoweverItsPathIsSpelled) {
    // The ROM is named art.tpl because a tile export also writes a palette file, with the tile
    // file's name and the ending .tpl. Exporting tiles to art.bin would thus write the palette
    // over the ROM.
    OpenFresh("art.tpl");
    const std::string name = FileName(rom);
    std::string upper = rom;
    // toupper takes values of unsigned char or EOF; a plain char above 127 may be negative, hence
    // the cast.
    for (char& ch : upper) ch = char(toupper(static_cast<unsigned char>(ch)));
    const struct {
        const char* what;
        int command;
        const char* chooser;
        std::string target;
    } cases[] = {
        {"bitmap over the ROM", IDC_EXPORT_BITMAP, "Export a Bitmap File", rom},
        {"bitmap over the ROM in capitals", IDC_EXPORT_BITMAP, "Export a Bitmap File", upper},
        {"bitmap over the ROM through .", IDC_EXPORT_BITMAP, "Export a Bitmap File",
         dir + "\\.\\" + name},
        {"tiles over the ROM", IDC_EXPORT_PIXELS, "Export a Uncompressed Art File", rom},
        {"tiles whose palette file is the ROM", IDC_EXPORT_PIXELS, "Export a Uncompressed Art File",
         dir + "\\art.bin"},
    };
    const std::vector<std::string> files = FilesIn(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateWindow(hMain);
        const std::vector<ModalSeen> met = Command(
            hMain, c.command, BN_CLICKED, WithErrorBoxes({{c.chooser, TypeFileName(c.target)}}));
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        ASSERT_EQ(met.size(), 2u) << Describe(met);
        EXPECT_NE(met[1].text.find("It is the open ROM"), std::string::npos) << met[1].text;
        EXPECT_EQ(ReadBytes(rom), before);
        // An unchanged list shows that the refusal came before a new file was left behind, such as
        // art.bin next to the ROM.
        EXPECT_EQ(FilesIn(dir), files);
    }
    // The ROM is still whole for a save.
    EXPECT_TRUE(AllAnswered(SaveAtEnd()));
    // SaveAtEnd appends the frame, so a longer file proves that the editor can still write to its
    // ROM after the refusals.
    EXPECT_GT(ReadBytes(rom).size(), before.size());
}

// A tile file named like its own palette file would be replaced by it.
TEST_F(RomFile, TilesNamedLikeTheirPaletteFileAreRefused) {
    // For tiles.tpl both files would have the same path. The unchanged list shows that neither was
    // created.
    const std::vector<std::string> files = FilesIn(dir);
    UpdateWindow(hMain);
    const std::vector<ModalSeen> met = Command(
        hMain, IDC_EXPORT_PIXELS, BN_CLICKED,
        WithErrorBoxes({{"Export a Uncompressed Art File", TypeFileName(dir + "\\tiles.tpl")}}));
    ASSERT_TRUE(AllAnswered(met)) << Describe(met);
    ASSERT_EQ(met.size(), 2u) << Describe(met);
    EXPECT_NE(met[1].text.find("same name"), std::string::npos) << met[1].text;
    EXPECT_EQ(FilesIn(dir), files);
}

}  // namespace

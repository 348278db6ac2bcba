// Win32 tests of the PNG export, palette files, and copy and paste.
// PNG export, palette files and the clipboard, through the main window's
// commands and the real file boxes and clipboard.
#include <gtest/gtest.h>
#include <lodepng.h>

#include <string>
#include <vector>

#include "app/main.h"
#include "gfx/art-buf.h"
#include "res/resource.h"
#include "support/bmp_builder.h"
#include "support/files.h"
#include "support/rom_builder.h"
#include "win32/io/io_fixture.h"

namespace {

// The tests send menu and button commands to the real main window, while scripted steps answer the
// boxes those commands open. The Exchange fixture opens a fixture ROM in a temporary folder and
// clears the frame, then a test draws pixels into fbuf or puts a DIB on the clipboard before it
// runs a command. Results are read back from where the editor leaves them: files on disk, the
// clipboard, the palette in memory and the frame. The helpers at the top do that reading, so file,
// memory and screen can be checked apart from one another.
const char kExportBitmap[] = "Export a Bitmap File";
const char kExportPalette[] = "Export a Palette File";
const char kImportPalette[] = "Import a Palette File";
const char kBoxCaption[] = "Quillox Art Editor";
const char kQuestion[] = "Question";
// The transparent colour 0xC8C8C8 as a ROM colour: 200 * 31 / 255 rounded
// up is 25 in each component.
constexpr uint16_t kTransparentRom = 25 | (25 << 5) | (25 << 10);

// Palette words are stored high byte first, so bytes 01 23 give 0x0123. The caller must make sure
// that at + 1 is inside the data.
uint16_t Be16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

// The top byte is cast before its shift because a byte promotes to int, and 0x80 or more shifted
// by 24 would run into the sign bit.
uint32_t Le32(const Bytes& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Slots 1..15 of group 0's palette as the ROM file holds them.
std::vector<uint16_t> RomSlots() {
    // Reads the file again on each call, so the result shows what a command wrote to disk and not
    // what palettes holds in memory. The ROM has no word for slot 0: the first word is slot 1, and
    // slot s is at kGroup0Palette + 2 * (s - 1).
    Bytes rom = ReadBytes(FixtureRomPath());
    std::vector<uint16_t> slots;
    for (int s = 0; s < 15; ++s) slots.push_back(Be16(rom, kGroup0Palette + 2 * s));
    return slots;
}

// Has the same type and order as RomSlots(), slot 1 first, so the two can be compared directly.
std::vector<uint16_t> FixtureSlots() {
    return std::vector<uint16_t>(kTestSlots.begin(), kTestSlots.end());
}

// The clipboard's CF_DIB as bytes; empty when it holds none.
Bytes ClipboardDib() {
    Bytes dib;
    // An empty result also stands for a clipboard that could not be opened, so callers check the
    // size before they index into it.
    if (!OpenClipboard(nullptr)) return dib;
    HANDLE data = GetClipboardData(CF_DIB);
    const auto* bytes = static_cast<const uint8_t*>(data ? GlobalLock(data) : nullptr);
    if (bytes) {
        // The handle stays the clipboard's, so the bytes are copied before it is closed and
        // nothing is freed here. GlobalSize may be more than was asked for at allocation, so the
        // copy can have extra bytes at its end.
        dib.assign(bytes, bytes + GlobalSize(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return dib;
}

bool PutClipboardDib(const Bytes& dib) {
    // SetClipboardData needs memory allocated as movable, which is why it has to be locked to be
    // filled and unlocked before it is handed over.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    memcpy(GlobalLock(memory), dib.data(), dib.size());
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    // Once this succeeds the system owns the memory, so it must not be freed or written to
    // afterwards.
    bool put = SetClipboardData(CF_DIB, memory) != nullptr;
    CloseClipboard();
    return put;
}

void EmptyTheClipboard() {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
}

// A bitmap file without its 14-byte file header is a packed DIB.
Bytes DibOf(const std::vector<std::vector<uint32_t>>& rows) {
    BmpPicture bmp;
    bmp.rows = rows;
    Bytes file = BuildBmp(bmp);
    return Bytes(file.begin() + 14, file.end());
}

// Gives each test its own folder and a newly opened fixture ROM, so that a test that writes to the
// ROM does not change the file of another.
class Exchange : public testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempDir("xchg");
        ASSERT_FALSE(dir.empty());
        OpenFixtureRom(dir);
        hMain = MainWindow();
        // fbuf is global, and the tests count on pixels they did not draw being transparent.
        fbuf.Clear();
    }
    // Runs one command with the answers to the boxes it should open. A mismatch is a non-fatal
    // failure, so the test goes on; tests that index into last therefore assert its size first.
    void Run(int id, std::vector<ModalStep> steps = {}) {
        std::vector<ModalSeen> seen;
        EXPECT_TRUE(RunCommand(hMain, id, std::move(steps), &seen)) << Describe(seen);
        last = seen;
    }
    std::string dir;
    HWND hMain = nullptr;
    // The boxes of the latest Run in the order they appeared, replaced by the next one. With a
    // file chooser first, last[1] is the box that followed it.
    std::vector<ModalSeen> last;
};

TEST_F(Exchange, ExportToAPngNameWritesTheWholeFrameWithExactSlots) {
    // Slots 4 and 9 placed apart, one pixel beyond the 61 x 85 preview.
    DrawArtPixel(fbuf, 0, 0, SlotColor(4));
    DrawArtPixel(fbuf, 3, 1, SlotColor(9));
    // The farthest drawn pixel sets the size of the picture: column 70 and row 70 give 71 x 71.
    DrawArtPixel(fbuf, 70, 70, SlotColor(15));
    std::string path = dir + "\\art.png";
    std::vector<std::string> filters;
    Run(IDC_EXPORT_BITMAP, {{kExportBitmap, ListFileTypesThenType(&filters, path)}});
    EXPECT_EQ(filters, (std::vector<std::string>{"Bitmap Files", "All Files", "PNG Files"}));

    std::vector<unsigned char> raw;
    unsigned w = 0, h = 0;
    lodepng::State state;
    // Without this the decoder would turn the pixels into RGBA and the palette indexes would be
    // lost.
    state.decoder.color_convert = 0;
    Bytes png = ReadBytes(path);
    ASSERT_EQ(lodepng::decode(raw, w, h, state, png), 0u);
    EXPECT_EQ(w, 71u);
    EXPECT_EQ(h, 71u);
    const LodePNGColorMode& mode = state.info_png.color;
    EXPECT_EQ(mode.colortype, LCT_PALETTE);
    EXPECT_EQ(mode.bitdepth, 4u);
    ASSERT_EQ(mode.palettesize, 16u);
    // Palette entries are four bytes, red, green, blue and alpha, so byte 3 is the alpha of slot
    // 0.
    EXPECT_EQ(mode.palette[3], 0);  // slot 0 clear
    for (int s = 1; s < 16; ++s) {
        uint32_t c = SlotColor(s);
        const unsigned char* e = mode.palette + 4 * s;
        // SlotColor has red in its low byte, hence the order in which the entry is put together.
        EXPECT_EQ(e[0] | (e[1] << 8) | (e[2] << 16), static_cast<int>(c)) << s;
        EXPECT_EQ(e[3], 255) << s;
    }
    // The library packs 4-bit pixels on from row to row, without padding.
    auto index = [&](unsigned x, unsigned y) {
        size_t i = static_cast<size_t>(y) * w + x;
        // The even pixel is in the high half of the byte. Since 71 is odd, row 1 starts in the
        // middle of a byte: (3, 1) is pixel 74, the high half of byte 37.
        return (raw[i / 2] >> (i % 2 ? 0 : 4)) & 15;
    };
    EXPECT_EQ(index(0, 0), 4);
    EXPECT_EQ(index(3, 1), 9);
    EXPECT_EQ(index(70, 70), 15);
    EXPECT_EQ(index(1, 0), 0);
}

TEST_F(Exchange, ExportWithoutPngNameStaysABitmap) {
    DrawArtPixel(fbuf, 1, 0, SlotColor(2));
    // The bitmap export takes its pixels from the preview, which is filled by painting.
    PaintNow(hMain);
    std::string path = dir + "\\art";
    Run(IDC_EXPORT_BITMAP, {{kExportBitmap, TypeFileName(path)}});
    Bytes bmp = ReadBytes(path + ".bmp");
    // 54 bytes are the 14-byte file header and the 40-byte info header. The width follows at 14 +
    // 4 = 18.
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(Le32(bmp, 18), 2u);  // width
}

TEST_F(Exchange, PaletteExportWritesTheRomWordsOfTheSlots) {
    std::string path = dir + "\\group0.bin";
    Run(IDM_EXPORT_PALETTE, {{kExportPalette, TypeFileName(path)}});
    Bytes words = ReadBytes(path);
    // Sixteen words of two bytes. Word 0 is the transparent colour, which the ROM does not store,
    // so it is checked apart from the others.
    ASSERT_EQ(words.size(), 32u);
    EXPECT_EQ(Be16(words, 0), kTransparentRom);
    for (int s = 1; s < 16; ++s) {
        EXPECT_EQ(Be16(words, 2 * s), static_cast<uint16_t>(kTestSlots[s - 1])) << s;
    }
    // The same command writes the text format when the name ends in .pal.
    Run(IDM_EXPORT_PALETTE, {{kExportPalette, TypeFileName(dir + "\\group0.pal")}});
    Bytes jasc = ReadBytes(dir + "\\group0.pal");
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(std::string(jasc.begin(), jasc.end()).rfind("JASC-PAL\r\n0100\r\n16\r\n", 0), 0u);
}

TEST_F(Exchange, PaletteImportRecoloursTheFrameWritesTheRomAndIsUndone) {
    DrawArtPixel(fbuf, 2, 2, SlotColor(1));
    DrawArtPixel(fbuf, 5, 0, SlotColor(7));
    std::string path = dir + "\\three.pal";
    // Three colours: the first stands for slot 0, which stays transparent.
    WriteText(path, "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n255 0 0\r\n0 0 255\r\n");
    const Bytes romBefore = ReadBytes(FixtureRomPath());
    Run(IDM_IMPORT_PALETTE,
        {{kImportPalette, TypeFileName(path)}, {kQuestion, PressButton(IDYES)}});
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[1].text, "Write palette to actual ROM?");

    // The file has colours for slots 1 and 2 only, and the slots after them take the transparent
    // colour. want[0] is slot 1: red 255 becomes 31, or 0x001F. Blue 255 becomes 31 << 10, or
    // 0x7C00.
    std::vector<uint16_t> want(15, kTransparentRom);
    want[0] = 0x001F;
    want[1] = 0x7C00;
    EXPECT_EQ(RomSlots(), want);
    EXPECT_EQ(palettes[0].colors[1], 0x001F);
    // The write went the guarded way: the ROM as it was opened is kept beside it.
    EXPECT_EQ(ReadBytes(FixtureRomPath() + ".bak"), romBefore);
    // The pixel of slot 1 shows slot 1's new colour; slot 7 is now the
    // transparent colour's value.
    EXPECT_EQ(ArtPixel(2, 2), 0x0000F8u);
    EXPECT_EQ(ArtPixel(5, 0), 0xC8C8C8u);

    // One undo takes back both the ROM words and the recoloured pixels.
    Run(IDM_UNDO);
    EXPECT_EQ(RomSlots(), FixtureSlots());
    EXPECT_EQ(ArtPixel(2, 2), SlotColor(1));
    EXPECT_EQ(ArtPixel(5, 0), SlotColor(7));
}

TEST_F(Exchange, PaletteImportOfMoreColoursTellsTheCutAndNoLeavesTheRom) {
    std::string text = "GIMP Palette\nName: twenty\n#\n";
    // Twenty colours are four more than the sixteen slots. Red rises and blue falls by 8 per
    // entry, so a colour landing in the wrong slot shows.
    for (int i = 0; i < 20; ++i) {
        text += std::to_string(i * 8) + " 0 " + std::to_string(255 - i * 8) + "\tc\n";
    }
    std::string path = dir + "\\twenty.gpl";
    WriteText(path, text);
    Run(IDM_IMPORT_PALETTE, {{kImportPalette, TypeFileName(path)},
                             {kBoxCaption, PressButton(IDOK)},
                             {kQuestion, PressButton(IDNO)}});
    ASSERT_EQ(last.size(), 3u);
    EXPECT_NE(last[1].text.find("holds 20 colours"), std::string::npos) << last[1].text;
    // No keeps the ROM file as it was, while the palette in memory has already taken the new
    // colours.
    EXPECT_EQ(RomSlots(), FixtureSlots());
    // Colour 15 of the file, (120, 0, 135), in slot 15: 120 -> 15, 135 -> 17.
    EXPECT_EQ(palettes[0].colors[15], 15 | (17 << 10));
    Run(IDM_UNDO);
}

TEST_F(Exchange, DamagedPaletteFileIsRefusedWithItsReason) {
    std::string path = dir + "\\short.act";
    // A .act file is 256 colours of three bytes, 768 in all, with four optional bytes after them;
    // 700 fits neither size.
    WriteBytes(path, Bytes(700, 1));
    Run(IDM_IMPORT_PALETTE,
        {{kImportPalette, TypeFileName(path)}, {kBoxCaption, PressButton(IDOK)}});
    ASSERT_EQ(last.size(), 2u);
    EXPECT_NE(last[1].text.find("768 or 772 bytes"), std::string::npos) << last[1].text;
    EXPECT_NE(last[1].text.find(path), std::string::npos) << last[1].text;
    EXPECT_EQ(RomSlots(), FixtureSlots());
    EXPECT_EQ(palettes[0].colors[1], kTestSlots[0]);
}

TEST_F(Exchange, CopyPutsTheFrameOnTheClipboardAsADib) {
    // Emptied first, so that a DIB found afterwards can only come from the copy.
    EmptyTheClipboard();
    DrawArtPixel(fbuf, 1, 0, SlotColor(1));
    DrawArtPixel(fbuf, 4, 1, SlotColor(3));
    Run(IDM_COPY);
    Bytes dib = ClipboardDib();
    // Rows are padded to four bytes: 5 pixels take 15 bytes and are stored in 16, and there are
    // two rows after the 40-byte header.
    ASSERT_GE(dib.size(), 40u + 2 * 16);
    EXPECT_EQ(Le32(dib, 0), 40u);
    EXPECT_EQ(Le32(dib, 4), 5u);
    EXPECT_EQ(Le32(dib, 8), 2u);  // bottom-up
    EXPECT_EQ(dib[14], 24);
    auto pixel = [&](int x, int y) {  // y from the top
        // The bottom row comes first in memory, so (1, 0) is at 40 + 16 + 3 = 59 and (4, 1) at 40
        // + 12 = 52. Bytes are blue, green, red, and the shifts put red lowest as SlotColor has
        // it.
        size_t at = 40 + static_cast<size_t>(1 - y) * 16 + 3 * x;
        return dib[at] << 16 | dib[at + 1] << 8 | dib[at + 2];
    };
    EXPECT_EQ(static_cast<uint32_t>(pixel(1, 0)), SlotColor(1));
    EXPECT_EQ(static_cast<uint32_t>(pixel(4, 1)), SlotColor(3));
    EXPECT_EQ(static_cast<uint32_t>(pixel(0, 0)), pcolor);
}

TEST_F(Exchange, PasteReducesThePictureAtTheTopLeftAndIsUndone) {
    DrawArtPixel(fbuf, 0, 0, SlotColor(5));
    DrawArtPixel(fbuf, 10, 10, SlotColor(6));
    // 3 x 2: a colour one step from slot 2's reduces to slot 2.
    uint32_t nearTwo = SlotColor(2) + 1;
    ASSERT_TRUE(PutClipboardDib(DibOf(
        {{SlotColor(1), nearTwo, SlotColor(3)}, {SlotColor(4), SlotColor(1), SlotColor(1)}})));
    Run(IDM_PASTE);
    EXPECT_EQ(ArtPixel(0, 0), SlotColor(1));
    EXPECT_EQ(ArtPixel(1, 0), SlotColor(2));
    EXPECT_EQ(ArtPixel(2, 0), SlotColor(3));
    EXPECT_EQ(ArtPixel(0, 1), SlotColor(4));
    EXPECT_EQ(ArtPixel(10, 10), SlotColor(6));  // outside the picture: kept
    // The picture is fitted to the palette; the palette is not changed to suit the picture.
    for (int s = 1; s < 16; ++s) EXPECT_EQ(palettes[0].colors[s], kTestSlots[s - 1]) << s;

    Run(IDM_UNDO);
    EXPECT_EQ(ArtPixel(0, 0), SlotColor(5));
    EXPECT_EQ(ArtPixel(1, 0), pcolor);
}

TEST_F(Exchange, CopyThenPasteGivesTheSameFrame) {
    DrawArtPixel(fbuf, 0, 3, SlotColor(8));
    DrawArtPixel(fbuf, 6, 0, SlotColor(12));
    Run(IDM_COPY);
    // Cleared so that the pixels checked below can only come from the paste.
    fbuf.Clear();
    Run(IDM_PASTE);
    EXPECT_EQ(ArtPixel(0, 3), SlotColor(8));
    EXPECT_EQ(ArtPixel(6, 0), SlotColor(12));
    // (3, 3) is inside the 7 x 4 picture but was never drawn: the transparent colour comes back
    // from the clipboard as transparent.
    EXPECT_EQ(ArtPixel(3, 3), pcolor);
}

TEST_F(Exchange, PasteOverTheLimitOrWithoutAPictureIsRefused) {
    DrawArtPixel(fbuf, 0, 0, SlotColor(5));
    // 101 x 100 is 10100 pixels, a single column over the limit of 10000.
    ASSERT_TRUE(PutClipboardDib(
        DibOf(std::vector<std::vector<uint32_t>>(100, std::vector<uint32_t>(101, SlotColor(1))))));
    Run(IDM_PASTE, {{kBoxCaption, PressButton(IDOK)}});
    ASSERT_EQ(last.size(), 1u);
    EXPECT_NE(last[0].text.find("Nothing was pasted."), std::string::npos) << last[0].text;
    EXPECT_NE(last[0].text.find("10100 pixels; at most 10000"), std::string::npos) << last[0].text;
    EXPECT_EQ(ArtPixel(0, 0), SlotColor(5));

    EmptyTheClipboard();
    Run(IDM_PASTE, {{kBoxCaption, PressButton(IDOK)}});
    ASSERT_EQ(last.size(), 1u);
    EXPECT_NE(last[0].text.find("holds no picture"), std::string::npos) << last[0].text;
    EXPECT_EQ(ArtPixel(0, 0), SlotColor(5));
}

// The PNG of a frame read from the ROM: slot 40 drawn over slot 2, slot 11
// of slot 2's colour; the pixels still showing the frame keep its slots,
// the painted and the erased ones go by their colours.
TEST_F(Exchange, ExportToAPngKeepsTheFramesSlotsWhereThePictureShowsThem) {
    RomImage image = MakeRomImage(0x81000);
    // This mark makes the file look like a ROM, so Open does not ask whether to load it.
    SetBytes(image, 0x100, {'S', 'E', 'G', 'A'});
    for (int slot = 1; slot <= 15; ++slot) {
        SetBE16(image, kGroup0Palette + 2 * (slot - 1),
                static_cast<uint16_t>(kTestSlots[slot - 1]));
    }
    // Slot 11 now has the same colour as slot 2, so colour alone can no longer tell the two apart.
    SetBE16(image, kGroup0Palette + 2 * 10, static_cast<uint16_t>(kTestSlots[1]));
    SetBE16(image, kGroup0Palette + 2 * 39, 0x2468);
    SetBE32(image, 0x804BC, 0x02080800u);
    SetBE32(image, 0x804C0, 0xFF000000u);
    SetBytes(image, 0x80800, {0xFF, 0xFE, 0x00, 0x03, 0x00, 0x00, 0x01, 0x00,  //
                              0xFE, 0x02, 0x00, 0x00, 9,    9,    2,    2,     //
                              0x00, 0x02, 0x00, 0x00, 40,   40,                //
                              0xFE, 0x02, 0x01, 0x00, 11,   2,    4,    4,     //
                              0x00, 0x00});
    const std::string rom = dir + "\\slots.bin";
    WriteBytes(rom, image.bytes);
    Run(IDM_OPEN, {{"Load a Quillox Rom", TypeFileName(rom)}});
    PaintNow(hMain);

    // Exports the frame and returns its palette indexes, one per byte. Slot 40 does not fit in
    // four bits, so a depth of 8 is expected here.
    auto exported = [&](const std::string& path, unsigned& w, unsigned& h, unsigned& entries) {
        Run(IDC_EXPORT_BITMAP, {{kExportBitmap, TypeFileName(path)}});
        std::vector<unsigned char> raw;
        lodepng::State state;
        state.decoder.color_convert = 0;
        EXPECT_EQ(lodepng::decode(raw, w, h, state, ReadBytes(path)), 0u);
        EXPECT_EQ(state.info_png.color.bitdepth, 8u);
        entries = static_cast<unsigned>(state.info_png.color.palettesize);
        return raw;
    };
    unsigned w = 0, h = 0, entries = 0;
    std::vector<unsigned char> raw = exported(dir + "\\read.png", w, h, entries);
    // Slots 0 to 40, the highest one used.
    EXPECT_EQ(entries, 41u);
    ASSERT_EQ(w, 4u);
    ASSERT_EQ(h, 2u);
    // The second row starts with 11 and 2, which look alike; telling them apart needs the slots of
    // the frame that was read.
    EXPECT_EQ(raw, (std::vector<unsigned char>{9, 9, 40, 40, 11, 2, 4, 4}));

    DrawArtPixel(fbuf, 0, 1, SlotColor(3));
    DrawArtPixel(fbuf, 1, 1, pcolor);
    raw = exported(dir + "\\painted.png", w, h, entries);
    // The pixel painted over slot 11 becomes 3 and the erased one becomes 0, while the untouched 9
    // and 40 stay.
    EXPECT_EQ(raw, (std::vector<unsigned char>{9, 9, 40, 40, 3, 0, 4, 4}));
}

}  // namespace

// Win32 tests of the "Bitmap Importing Options" dialog: preview, zoom, portion and palette.
#include "ui/bitmap_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/main.h"
#include "res/resource.h"
#include "support/files.h"
#include "support/png_builder.h"
#include "support/rom_builder.h"
#include "ui/dlg_main.h"
#include "win32/io/io_fixture.h"

namespace {

const char kDialog[] = "Bitmap Importing Options";
const char kBrowse[] = "Import a Bitmap File";
const char kBoxCaption[] = "Quillox Art Editor";
constexpr uint32_t kGrey = 0xC8C8C8;
constexpr uint32_t kWhite = 0xFFFFFF;

using Painter = std::function<uint32_t(int x, int y)>;

// Every pixel one of the fixture palette's colours, so that an import
// keeps it; the pattern tells rows from columns.
uint32_t Pattern(int x, int y) {
    return SlotColor(1 + (x + 2 * y) % 15);
}

std::string WritePicture(const std::string& path, int w, int h, const Painter& paint) {
    BmpPicture bmp;
    bmp.rows.assign(h, std::vector<uint32_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) bmp.rows[y][x] = paint(x, y);
    }
    WriteBytes(path, BuildBmp(bmp));
    return path;
}

// Placed well inside the 1024 x 768 desktop, so the cursor can reach every
// point of the portion selector.
HWND OpenDialog() {
    HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_BITMAP_IMPORT),
                                  MainWindow(), BI_DLG_Func, 0);
    SetWindowPos(dlg, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
    ShowWindow(dlg, SW_SHOW);
    return dlg;
}

void Press(HWND dlg, int id, int times = 1) {
    for (int i = 0; i < times; ++i) SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void Browse(HWND dlg, const std::string& path) {
    ASSERT_TRUE(RunCommand(dlg, IDC_BI_BROWSE, {{kBrowse, TypeFileName(path)}}));
}

// Zoom 2, scrolled to the top-left corner, whatever earlier tests left.
void ResetView(HWND dlg) {
    Press(dlg, IDC_BI_ZOOM_OUT, scrm);
    Press(dlg, IDC_BI_ZOOM_IN);
    Press(dlg, IDC_BI_SCROLL_LEFT, scrx + 1);
    Press(dlg, IDC_BI_SCROLL_UP, scry + 1);
}

// Screen pixel (x, y) of the portion selector as it is shown.
uint32_t ShownAt(HWND dlg, int x, int y) {
    UpdateWindow(dlg);
    HWND view = GetDlgItem(dlg, IDC_BI_VIEW);
    HDC dc = GetDC(view);
    COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(view, dc);
    return color;
}

// A mouse message with the cursor at (dx, dy) from the selector's outer
// top-left corner; the dialog reads the cursor, so the message carries no
// coordinates. Moving the cursor makes the display send a move of its own,
// so for a button-up the cursor stays where it is: a click without a drag
// moves nothing.
void Mouse(HWND dlg, UINT msg, int dx, int dy) {
    RECT outer;
    GetWindowRect(GetDlgItem(dlg, IDC_BI_VIEW), &outer);
    if (msg != WM_LBUTTONUP && !CursorTo({outer.left + dx, outer.top + dy})) {
        ADD_FAILURE() << "the cursor did not move to the selector's " << dx << "," << dy;
    }
    SendMessageA(dlg, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, 0);
}

void Check(HWND dlg, int id) {
    SendMessageA(GetDlgItem(dlg, id), BM_CLICK, 0, 0);
}

class BitmapImport : public testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempDir("bi");
        ASSERT_FALSE(dir.empty());
        OpenFixtureRom(dir);
    }
    void TearDown() override {
        if (dlg) DestroyWindow(dlg);
        PumpMessages();
    }
    std::string dir;
    HWND dlg = nullptr;
};

TEST_F(BitmapImport, SmallPictureIsShownOnTheGreyBackdrop) {
    dlg = OpenDialog();
    std::string path = WritePicture(dir + "\\small.bmp", 100, 50, Pattern);
    Browse(dlg, path);
    EXPECT_EQ(ciw, 100);
    EXPECT_EQ(cih, 50);
    EXPECT_STREQ(bi_filename, path.c_str());
    char shown[260] = {};
    GetDlgItemTextA(dlg, IDC_BI_FILENAME, shown, sizeof shown);
    EXPECT_EQ(path, shown);
    ResetView(dlg);
    for (auto [x, y] : {std::pair{0, 0}, {99, 49}, {37, 11}, {5, 30}}) {
        EXPECT_EQ(ShownAt(dlg, 2 * x, 2 * y), Pattern(x, y)) << x << "," << y;
        EXPECT_EQ(ShownAt(dlg, 2 * x + 1, 2 * y + 1), Pattern(x, y)) << x << "," << y;
    }
    EXPECT_EQ(ShownAt(dlg, 200, 0), kGrey);
    EXPECT_EQ(ShownAt(dlg, 0, 100), kGrey);
    EXPECT_EQ(ShownAt(dlg, 269, 211), kGrey);
}

TEST_F(BitmapImport, ZoomAndScrollStopAtTheirLimits) {
    dlg = OpenDialog();
    Browse(dlg, WritePicture(dir + "\\wide.bmp", 400, 300, Pattern));
    ResetView(dlg);
    Press(dlg, IDC_BI_SCROLL_RIGHT, 300);
    EXPECT_EQ(scrx, 264);  // 400 - 272 / 2
    Press(dlg, IDC_BI_SCROLL_DOWN, 300);
    EXPECT_EQ(scry, 194);  // 300 - 212 / 2
    EXPECT_EQ(ShownAt(dlg, 0, 0), Pattern(264, 194));
    EXPECT_EQ(ShownAt(dlg, 269, 211), Pattern(264 + 134, 194 + 105));

    Press(dlg, IDC_BI_ZOOM_IN);
    Press(dlg, IDC_BI_SCROLL_RIGHT, 100);
    Press(dlg, IDC_BI_SCROLL_DOWN, 100);
    EXPECT_EQ(scrm, 3);
    EXPECT_EQ(scrx, 310);  // 400 - 272 / 3
    EXPECT_EQ(scry, 230);  // 300 - 212 / 3
    EXPECT_EQ(ShownAt(dlg, 5, 8), Pattern(311, 232));

    Press(dlg, IDC_BI_ZOOM_OUT, 5);
    EXPECT_EQ(scrm, 1);
    EXPECT_EQ(scrx, 128);  // zooming out clamps to 400 - 272
    EXPECT_EQ(scry, 88);   // and to 300 - 212
    Press(dlg, IDC_BI_ZOOM_IN, 20);
    EXPECT_EQ(scrm, 21);
    Press(dlg, IDC_BI_SCROLL_LEFT, 200);
    Press(dlg, IDC_BI_SCROLL_UP, 200);
    EXPECT_EQ(scrx, 0);
    EXPECT_EQ(scry, 0);
}

TEST_F(BitmapImport, DraggedPortionIsFramedAndImported) {
    dlg = OpenDialog();
    Browse(dlg, WritePicture(dir + "\\wide.bmp", 400, 300, Pattern));
    ResetView(dlg);
    Press(dlg, IDC_BI_SCROLL_RIGHT, 10);
    Check(dlg, IDC_BI_IMPORT_PORTION);
    ASSERT_TRUE(cipo);

    Mouse(dlg, WM_LBUTTONDOWN, 7, 9);
    EXPECT_EQ(mousex, 26);
    EXPECT_EQ(rectl, 13);
    EXPECT_EQ(rectt, 4);
    Mouse(dlg, WM_MOUSEMOVE, 7, 9);
    EXPECT_EQ(rectr, 14);
    EXPECT_EQ(rectb, 5);
    Mouse(dlg, WM_MOUSEMOVE, 27, 19);
    Mouse(dlg, WM_LBUTTONUP, 27, 19);
    Mouse(dlg, WM_MOUSEMOVE, 99, 99);  // the button is up: no change
    EXPECT_EQ(rectr, 24);
    EXPECT_EQ(rectb, 10);

    // Picture pixel (x, y) is shown at ((x - 10) * 2, y * 2).
    EXPECT_EQ(ShownAt(dlg, 6, 8), kWhite);    // (13, 4), a corner
    EXPECT_EQ(ShownAt(dlg, 27, 19), kWhite);  // (23, 9), the other corner
    EXPECT_EQ(ShownAt(dlg, 8, 10), Pattern(14, 5));
    EXPECT_EQ(ShownAt(dlg, 28, 8), Pattern(24, 4));

    ASSERT_TRUE(RunCommand(dlg, IDOK, {}));
    EXPECT_FALSE(IsWindowVisible(dlg));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(ArtPixel(x, y), Pattern(13 + x, 4 + y)) << x << "," << y;
    }
    EXPECT_EQ(ArtPixel(11, 0), pcolor);
    EXPECT_EQ(ArtPixel(0, 6), pcolor);
}

// 20 x 10: the top three rows B, the next two C, the bottom half A, so A,
// B and C are the most frequent colours in that order.
constexpr uint32_t kA = 0x0080C0, kB = 0xA02000, kC = 0x48F010;
constexpr int16_t kRomA = 0x0218, kRomB = 0x5080, kRomC = 0x27C2;
uint32_t ThreeColors(int, int y) {
    return y < 3 ? kB : y < 5 ? kC : kA;
}

// The window's import of a ThreeColors picture with "Import Palette"
// checked, the question about the ROM answered with `answer`.
bool ImportThreeColorsWithPalette(const std::string& dir, int answer,
                                  std::vector<ModalSeen>* seen = nullptr) {
    std::string path = WritePicture(dir + "\\three.bmp", 20, 10, ThreeColors);
    auto checkPaletteAndAccept = [](HWND box) {
        Check(box, IDC_BI_IMPORT_PALETTE);
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    return RunCommand(MainWindow(), IDC_IMPORT_BITMAP,
                      {{kDialog, PostClick(IDC_BI_BROWSE), true},
                       {kBrowse, TypeFileName(path)},
                       {kDialog, checkPaletteAndAccept, true},
                       {"Question", PressButton(answer)}},
                      seen);
}

Bytes PaletteBytes(const std::vector<int16_t>& slots) {
    Bytes bytes;
    for (int16_t v : slots) {
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        bytes.push_back(static_cast<uint8_t>(v));
    }
    return bytes;
}

TEST_F(BitmapImport, ImportPaletteAsksWhetherToWriteItToTheRom) {
    for (int answer : {IDYES, IDNO}) {
        OpenFixtureRom(dir);
        std::vector<ModalSeen> seen;
        EXPECT_TRUE(ImportThreeColorsWithPalette(dir, answer, &seen));
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen[3].text, "Write palette to actual ROM?");
        EXPECT_EQ(palettes[0].colors[1], kRomA);
        EXPECT_EQ(palettes[0].colors[2], kRomB);
        EXPECT_EQ(palettes[0].colors[3], kRomC);
        EXPECT_EQ(palettes[0].colors[4], 0);
        EXPECT_EQ(ArtPixel(0, 0), kB);
        EXPECT_EQ(ArtPixel(19, 4), kC);
        EXPECT_EQ(ArtPixel(0, 9), kA);

        Bytes stored = Slice(ReadBytes(FixtureRomPath()), kGroup0Palette, 30);
        std::vector<int16_t> expected = kTestSlots;
        if (answer == IDYES) {
            expected.assign(15, 0);
            expected[0] = kRomA;
            expected[1] = kRomB;
            expected[2] = kRomC;
        }
        EXPECT_EQ(stored, PaletteBytes(expected)) << (answer == IDYES ? "Yes" : "No");
    }
}

// The import with its palette written to the ROM is one step: undo puts
// back the frame, the palette and the palette's bytes in the ROM; redo
// the picture and the new palette, in the ROM too.
TEST_F(BitmapImport, AnImportWithItsPaletteWrittenIsUndoneInTheRomToo) {
    const Bytes before(fbuf.data, fbuf.data + fbuf.width * fbuf.height * 4);
    const Bytes romBefore = ReadBytes(FixtureRomPath());
    ASSERT_TRUE(ImportThreeColorsWithPalette(dir, IDYES));
    const Bytes romImported = ReadBytes(FixtureRomPath());
    ASSERT_NE(romImported, romBefore);

    SendMessageA(MainWindow(), WM_COMMAND, IDM_UNDO, 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), fbuf.data));
    EXPECT_EQ(palettes[0].colors[1], kTestSlots[0]);
    EXPECT_EQ(palettes[0].colors[4], kTestSlots[3]);
    EXPECT_EQ(ReadBytes(FixtureRomPath()), romBefore);

    SendMessageA(MainWindow(), WM_COMMAND, IDM_REDO, 0);
    EXPECT_EQ(ArtPixel(0, 0), kB);
    EXPECT_EQ(ArtPixel(0, 9), kA);
    EXPECT_EQ(palettes[0].colors[1], kRomA);
    EXPECT_EQ(ReadBytes(FixtureRomPath()), romImported);
}

TEST_F(BitmapImport, EachOpeningStartsWithoutAPictureAndKeepsOnlyTheZoom) {
    std::string path = WritePicture(dir + "\\small.bmp", 100, 50, Pattern);
    dlg = OpenDialog();
    Browse(dlg, path);
    ResetView(dlg);
    Press(dlg, IDC_BI_ZOOM_IN);
    Press(dlg, IDC_BI_SCROLL_RIGHT, 2);
    Check(dlg, IDC_BI_IMPORT_PORTION);
    Mouse(dlg, WM_LBUTTONDOWN, 4, 4);
    Mouse(dlg, WM_MOUSEMOVE, 30, 15);
    Mouse(dlg, WM_LBUTTONUP, 30, 15);
    ASSERT_TRUE(RunCommand(dlg, IDOK, {}));
    DestroyWindow(dlg);
    dlg = nullptr;
    ASSERT_EQ(scrm, 3);
    ASSERT_EQ(rectr, 13);
    const uint32_t imported = ArtPixel(0, 0);

    // Second opening, through the window's command: the zoom stays; no
    // picture, no file, no portion, the check boxes unchecked.
    struct Seen {
        std::string file;
        bool paletteChecked = true, portionChecked = true;
        uint32_t shown = 0;
    } second;
    auto look = [](Seen& s) {
        return [&s](HWND box) {
            char text[260] = {};
            GetDlgItemTextA(box, IDC_BI_FILENAME, text, sizeof text);
            s.file = text;
            s.paletteChecked = IsDlgButtonChecked(box, IDC_BI_IMPORT_PALETTE) == BST_CHECKED;
            s.portionChecked = IsDlgButtonChecked(box, IDC_BI_IMPORT_PORTION) == BST_CHECKED;
            RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            s.shown = ShownAt(box, 3 * 20 + 1, 3 * 8 + 1);
            PostMessageA(box, WM_CLOSE, 0, 0);
        };
    };
    EXPECT_TRUE(RunCommand(MainWindow(), IDC_IMPORT_BITMAP, {{kDialog, look(second)}}));
    EXPECT_EQ(second.file, "");
    EXPECT_STREQ(bi_filename, "");
    EXPECT_FALSE(second.paletteChecked);
    EXPECT_FALSE(second.portionChecked);
    EXPECT_EQ(second.shown, kGrey);
    EXPECT_EQ(scrm, 3);
    EXPECT_EQ(scrx, 0);
    EXPECT_EQ(rectr, 0);

    // OK without a Browse imports nothing and says why; the frame stays.
    std::vector<ModalSeen> seen;
    EXPECT_TRUE(RunCommand(MainWindow(), IDC_IMPORT_BITMAP,
                           {{kDialog, PostClick(IDOK), true},
                            {"Quillox Art Editor", PressButton(IDOK)},
                            {kDialog, [](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); }}},
                           &seen))
        << Describe(seen);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[1].text.find("(no file chosen: use Browse)"), std::string::npos);
    EXPECT_EQ(ArtPixel(0, 0), imported);
}

// A 24-bit BMP whose info header claims a size no header has: the import
// reads it, the platform's loader does not.
std::string WriteUnpreviewable(const std::string& path, int w, int h, const Painter& paint) {
    BmpPicture bmp;
    bmp.rows.assign(h, std::vector<uint32_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) bmp.rows[y][x] = paint(x, y);
    }
    Bytes bytes = BuildBmp(bmp);
    PutLE32(bytes, 14, 2);
    WriteBytes(path, bytes);
    return path;
}

uint32_t Reversed(int x, int y) {
    return Pattern(15 - x, y);
}

TEST_F(BitmapImport, AFileThatCannotBePreviewedIsStillTheOneImported) {
    dlg = OpenDialog();
    Browse(dlg, WritePicture(dir + "\\good.bmp", 30, 20, Pattern));
    ResetView(dlg);
    ASSERT_EQ(ShownAt(dlg, 0, 0), Pattern(0, 0));

    std::string odd = WriteUnpreviewable(dir + "\\odd.bmp", 12, 6, Reversed);
    std::vector<ModalSeen> seen;
    EXPECT_TRUE(RunCommand(dlg, IDC_BI_BROWSE,
                           {{kBrowse, TypeFileName(odd)}, {kBoxCaption, PressButton(IDOK)}}, &seen))
        << Describe(seen);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].text.find(odd), std::string::npos) << seen[1].text;
    EXPECT_STREQ(bi_filename, odd.c_str());
    char shown[260] = {};
    GetDlgItemTextA(dlg, IDC_BI_FILENAME, shown, sizeof shown);
    EXPECT_EQ(odd, shown);
    EXPECT_EQ(it, nullptr);
    EXPECT_EQ(ciw, 0);
    EXPECT_EQ(cih, 0);
    // The bare backdrop, with no trace of the picture before; zooming and
    // scrolling over it paint it again.
    for (auto [x, y] : {std::pair{0, 0}, {59, 39}, {20, 11}, {269, 211}}) {
        EXPECT_EQ(ShownAt(dlg, x, y), kGrey) << x << "," << y;
    }
    Press(dlg, IDC_BI_ZOOM_IN);
    Press(dlg, IDC_BI_SCROLL_RIGHT, 3);
    Press(dlg, IDC_BI_SCROLL_DOWN, 3);
    EXPECT_EQ(scrx, 0);
    EXPECT_EQ(scry, 0);
    EXPECT_EQ(ShownAt(dlg, 4, 4), kGrey);

    ASSERT_TRUE(RunCommand(dlg, IDOK, {}));
    EXPECT_FALSE(IsWindowVisible(dlg));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x) EXPECT_EQ(ArtPixel(x, y), Reversed(x, y)) << x << "," << y;
    }
    EXPECT_EQ(ArtPixel(12, 0), pcolor);
    EXPECT_EQ(ArtPixel(0, 6), pcolor);
}

// A file that is no bitmap and a picture over 10000 pixels are refused by
// OK, even with "Import Palette": a box names the file, no question comes,
// the dialog stays and nothing changes.
TEST_F(BitmapImport, RefusedPicturesChangeNothing) {
    dlg = OpenDialog();
    Browse(dlg, WritePicture(dir + "\\good.bmp", 30, 20, Pattern));
    fbuf.SetPixel(0, 0, 0x123456);
    const palette before = palettes[0];
    const Bytes romBefore = ReadBytes(FixtureRomPath());
    Check(dlg, IDC_BI_IMPORT_PALETTE);
    ASSERT_TRUE(cip);

    std::string junk = dir + "\\junk.bmp";
    WriteText(junk, "not a picture");
    const std::string big = WritePicture(dir + "\\big.bmp", 101, 100, Pattern);
    const struct {
        std::string path;
        bool previewed;
    } files[] = {{junk, false}, {big, true}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        std::vector<ModalStep> browse = {{kBrowse, TypeFileName(f.path)}};
        if (!f.previewed) browse.push_back({kBoxCaption, PressButton(IDOK)});
        std::vector<ModalSeen> seen;
        EXPECT_TRUE(RunCommand(dlg, IDC_BI_BROWSE, browse, &seen)) << Describe(seen);
        EXPECT_STREQ(bi_filename, f.path.c_str());
        EXPECT_TRUE(RunCommand(dlg, IDOK, {{kBoxCaption, PressButton(IDOK)}}, &seen))
            << Describe(seen);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_NE(seen[0].text.find(f.path), std::string::npos) << seen[0].text;
        EXPECT_TRUE(IsWindowVisible(dlg));
        EXPECT_EQ(fbuf.GetPixel(0, 0), 0x123456);
        EXPECT_EQ(memcmp(before.colors, palettes[0].colors, sizeof before.colors), 0);
    }
    EXPECT_EQ(ReadBytes(FixtureRomPath()), romBefore);
}

// A click without a drag leaves an empty portion: OK clears the frame,
// imports nothing, and with "Import Palette" sets slots 1 to 15 to ROM
// colour 0 and asks about the ROM.
TEST_F(BitmapImport, AnEmptyPortionClearsTheFrameAndAsksAboutTheEmptyPalette) {
    dlg = OpenDialog();
    Browse(dlg, WritePicture(dir + "\\good.bmp", 30, 20, Pattern));
    ResetView(dlg);
    fbuf.SetPixel(0, 0, 0x123456);
    const Bytes romBefore = ReadBytes(FixtureRomPath());
    Check(dlg, IDC_BI_IMPORT_PALETTE);
    Check(dlg, IDC_BI_IMPORT_PORTION);
    Mouse(dlg, WM_LBUTTONDOWN, 10, 10);
    Mouse(dlg, WM_LBUTTONUP, 10, 10);
    ASSERT_EQ(rectl, 5);
    ASSERT_EQ(rectr, 0);

    std::vector<ModalSeen> seen;
    EXPECT_TRUE(RunCommand(dlg, IDOK, {{"Question", PressButton(IDNO)}}, &seen)) << Describe(seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Write palette to actual ROM?");
    EXPECT_FALSE(IsWindowVisible(dlg));
    int notCleared = 0;
    for (int y = 0; y < fbuf.height; ++y) {
        for (int x = 0; x < fbuf.width; ++x) notCleared += uint32_t(fbuf.GetPixel(x, y)) != pcolor;
    }
    EXPECT_EQ(notCleared, 0) << "screen pixels of the frame that are not cleared";
    for (int slot = 1; slot <= 15; ++slot) EXPECT_EQ(palettes[0].colors[slot], 0) << slot;
    EXPECT_EQ(ReadBytes(FixtureRomPath()), romBefore);
}

// "Recommendations" only repaints; Esc leaves as the close box does,
// dropping the picture and importing nothing.
TEST_F(BitmapImport, RecommendationsChangesNothingAndEscapeCloses) {
    dlg = OpenDialog();
    Browse(dlg, WritePicture(dir + "\\small.bmp", 100, 50, Pattern));
    int32_t zoom = scrm, top = rectt, bottom = rectb;
    const uint32_t before = ArtPixel(0, 0);
    EXPECT_TRUE(RunCommand(dlg, IDC_BI_RECOMMEND, {}));
    EXPECT_TRUE(IsWindowVisible(dlg));
    EXPECT_EQ(scrm, zoom);
    EXPECT_EQ(rectt, top);
    EXPECT_EQ(rectb, bottom);
    ASSERT_NE(it, nullptr);
    EXPECT_TRUE(RunCommand(dlg, IDCANCEL, {}));
    EXPECT_FALSE(IsWindowVisible(dlg));
    EXPECT_EQ(it, nullptr);
    EXPECT_EQ(ArtPixel(0, 0), before);
}

// Esc pressed in the dialog opened by the window ends the command.
TEST_F(BitmapImport, EscapeKeyClosesTheDialogOfTheWindow) {
    auto escape = [](HWND box) {
        SetForegroundWindow(box);
        INPUT key[2] = {};
        key[0].type = key[1].type = INPUT_KEYBOARD;
        key[0].ki.wVk = key[1].ki.wVk = VK_ESCAPE;
        key[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, key, sizeof(INPUT));
    };
    std::vector<ModalSeen> seen;
    EXPECT_TRUE(RunCommand(MainWindow(), IDC_IMPORT_BITMAP, {{kDialog, escape}}, &seen))
        << Describe(seen);
}

// A 4-bit indexed PNG of 6 x 4 pixels, pixel (x, y) entry (x + 3y) mod 16.
// Entries 3 and 5 share a colour and none is a fixture slot's, so only an
// import by index gives the slots back.
uint32_t EntryColor(int e) {
    if (e == 5) e = 3;
    return static_cast<uint32_t>(8 * e) | static_cast<uint32_t>(248 - 8 * e) << 8 | 16u << 16;
}

int EntryAt(int x, int y) {
    return (x + 3 * y) % 16;
}

std::string WriteIndexedPng(const std::string& path) {
    PngSpec layout;
    layout.width = 6;
    layout.height = 4;
    layout.colorType = 3;
    layout.bitDepth = 4;
    for (int e = 0; e < 16; ++e) {
        uint32_t c = EntryColor(e);
        layout.palette.push_back(
            {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)});
    }
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) layout.samples.push_back(static_cast<uint16_t>(EntryAt(x, y)));
    }
    WriteBytes(path, BuildPng(layout));
    return path;
}

TEST_F(BitmapImport, AnIndexedPngIsBrowsedAndImportedPixelByIndex) {
    std::string path = WriteIndexedPng(dir + "\\indexed.png");
    std::vector<std::string> types;
    std::vector<ModalSeen> seen;
    EXPECT_TRUE(RunCommand(MainWindow(), IDC_IMPORT_BITMAP,
                           {{kDialog, PostClick(IDC_BI_BROWSE), true},
                            {kBrowse, ListFileTypesThenType(&types, path)},
                            {kDialog, PostClick(IDOK)}},
                           &seen))
        << Describe(seen);
    EXPECT_EQ(types, (std::vector<std::string>{"Bitmap Files", "All Files", "PNG Files"}));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(ArtPixel(x, y), SlotColor(EntryAt(x, y))) << x << "," << y;
        }
    }
    EXPECT_EQ(ArtPixel(6, 0), pcolor);
    EXPECT_EQ(palettes[0].colors[1], kTestSlots[0]);
}

TEST_F(BitmapImport, AnIndexedPngIsPreviewedAndGivesItsPaletteToTheRom) {
    dlg = OpenDialog();
    Browse(dlg, WriteIndexedPng(dir + "\\indexed.png"));
    EXPECT_EQ(ciw, 6);
    EXPECT_EQ(cih, 4);
    ResetView(dlg);
    for (auto [x, y] : {std::pair{1, 0}, {5, 3}, {2, 1}, {4, 0}}) {
        EXPECT_EQ(ShownAt(dlg, 2 * x + 1, 2 * y + 1), EntryColor(EntryAt(x, y))) << x << "," << y;
    }
    EXPECT_EQ(ShownAt(dlg, 0, 0), kGrey);  // entry 0 is clear
    EXPECT_EQ(ShownAt(dlg, 20, 0), kGrey);

    Check(dlg, IDC_BI_IMPORT_PALETTE);
    std::vector<ModalSeen> seen;
    EXPECT_TRUE(RunCommand(dlg, IDOK, {{"Question", PressButton(IDYES)}}, &seen)) << Describe(seen);
    std::vector<int16_t> slots;
    for (int e = 1; e < 16; ++e) {
        uint32_t c = EntryColor(e);  // multiples of 8: c256to32 takes each to c / 8
        slots.push_back(static_cast<int16_t>((c & 0xFF) / 8 | ((c >> 8) & 0xFF) / 8 << 5 |
                                             ((c >> 16) & 0xFF) / 8 << 10));
    }
    for (int s = 1; s < 16; ++s) EXPECT_EQ(palettes[0].colors[s], slots[s - 1]) << s;
    EXPECT_EQ(Slice(ReadBytes(FixtureRomPath()), kGroup0Palette, 30), PaletteBytes(slots));
    EXPECT_EQ(ArtPixel(5, 0), EntryColor(5));
    EXPECT_EQ(ArtPixel(0, 0), pcolor);
}

TEST_F(BitmapImport, ATruecolourPngIsReducedWithClearPixelsTransparent) {
    PngSpec layout;
    layout.width = 3;
    layout.height = 2;
    layout.colorType = 6;
    auto rgba = [&](uint32_t c, uint16_t alpha) {
        for (uint32_t v : {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}) {
            layout.samples.push_back(static_cast<uint16_t>(v));
        }
        layout.samples.push_back(alpha);
    };
    rgba(SlotColor(4), 255);
    rgba(SlotColor(7) + 1, 255);  // nearest is slot 7
    rgba(SlotColor(9), 0);        // clear, whatever its colour
    rgba(SlotColor(2), 128);
    rgba(SlotColor(2), 255);
    rgba(SlotColor(15), 255);
    std::string path = dir + "\\rgba.png";
    WriteBytes(path, BuildPng(layout));
    dlg = OpenDialog();
    Browse(dlg, path);
    fbuf.Clear();
    ASSERT_TRUE(RunCommand(dlg, IDOK, {}));
    EXPECT_EQ(ArtPixel(0, 0), SlotColor(4));
    EXPECT_EQ(ArtPixel(1, 0), SlotColor(7));
    EXPECT_EQ(ArtPixel(2, 0), pcolor);
    EXPECT_EQ(ArtPixel(0, 1), SlotColor(2));
    EXPECT_EQ(ArtPixel(2, 1), SlotColor(15));
}

TEST_F(BitmapImport, ADamagedPngIsToldWithTheLibrarysReasonAndDrawsNothing) {
    Bytes png = BuildPng([] {
        PngSpec layout;
        layout.width = 2;
        layout.height = 2;
        layout.colorType = 2;
        layout.samples.assign(12, 40);
        return layout;
    }());
    png[20] ^= 0x01;  // the header chunk's width, so its CRC no longer holds
    std::string path = dir + "\\damaged.png";
    WriteBytes(path, png);
    dlg = OpenDialog();
    fbuf.SetPixel(0, 0, 0x123456);
    std::vector<ModalSeen> seen;
    EXPECT_TRUE(RunCommand(dlg, IDC_BI_BROWSE,
                           {{kBrowse, TypeFileName(path)}, {kBoxCaption, PressButton(IDOK)}},
                           &seen))
        << Describe(seen);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].text.find("the PNG library says"), std::string::npos) << seen[1].text;
    EXPECT_EQ(it, nullptr);
    EXPECT_TRUE(RunCommand(dlg, IDOK, {{kBoxCaption, PressButton(IDOK)}}, &seen)) << Describe(seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find("the PNG library says"), std::string::npos) << seen[0].text;
    EXPECT_NE(seen[0].text.find(path), std::string::npos) << seen[0].text;
    EXPECT_EQ(fbuf.GetPixel(0, 0), 0x123456);
}

}  // namespace

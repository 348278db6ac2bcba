// The main window tests' fixture ROM, built byte by byte, and the window driven by messages.
#include "win32/main/main_fixture.h"

#include "app/main.h"
#include "res/resource.h"
#include "ui/dlg_common.h"
#include "ui/dlg_main.h"
#include "ui/main_canvas.h"
#include "ui/main_state.h"

namespace {

// Table entries are file offsets plus this base, so frame A at 0x0804C4 is stored as 0x020804C4.
constexpr uint32_t kBase = 0x02000000;
constexpr uint32_t kEndWord = 0xFF000000;

// Turns a DIB pixel, with blue in the low byte, into the 0x00BBGGRR order that Screen() returns,
// and clears the top byte: 0x00112233 becomes 0x00332211.
uint32_t Swap(uint32_t bgra) {
    return ((bgra & 0xFF) << 16) | (bgra & 0xFF00) | ((bgra >> 16) & 0xFF);
}

}  // namespace

std::vector<uint8_t> FrameABytes() {
    // After four big-endian bounds, each row is start x, end x, y and a zero byte, then its
    // pixels, and two zero bytes end the frame. The end x is exclusive while the right bound is
    // inclusive, hence 4 beside 3. The 26 bytes end at 0x0804DE, just short of frame B, so a
    // longer frame A would run into it.
    return {0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x01, 0x00,  // left 0, right 3, top 0, bottom 1
            0x00, 0x04, 0x00, 0x00, 1,    2,    3,    4,     // x 0..4, y 0
            0x00, 0x04, 0x01, 0x00, 5,    5,    5,    5,     // x 0..4, y 1
            0x00, 0x00};
}

// Slots 1 to 15 keep each channel within its five bits; slot 7 gives red 7, green 7, blue 24, or
// 0x60E7. Green is never zero here and is zero in Group3Color, so no colour of one group can pass
// for the other's.
uint16_t Group0Color(int slot) {
    return uint16_t(slot | (slot << 5) | ((31 - slot) << 10));
}
uint16_t Group3Color(int slot) {
    return uint16_t((31 - slot) | (slot << 10));
}

// Each five-bit channel is multiplied by 8, so 31 becomes 248, not 255. Group0Color(2) has red 2,
// green 2, blue 29 and gives 0x00E81010.
uint32_t Screen(uint16_t c) {
    return ((c & 31) * 8) | (((c >> 5) & 31) * 8) << 8 | (((c >> 10) & 31) * 8) << 16;
}

RomImage FixtureRom(bool staleHeader) {
    RomImage rom = MakeRomImage(kRomSize);
    SetBytes(rom, 0x100, {'S', 'E', 'G', 'A'});
    // The end words go in first because the entries below overwrite those of groups 0 and 3;
    // written later, they would wipe out the frame pointers.
    for (uint32_t table : kGroupTables) SetBE32(rom, table, kEndWord);
    // No end word follows the two entries: the next long is frame A's own start, 0x00000003, and
    // the list has to stop there.
    SetBE32(rom, kGroup0Table, kBase + kFrameA);
    SetBE32(rom, kGroup0Table + 4, kBase + kFrameB);
    SetBytes(rom, kFrameA, FrameABytes());
    // Frame B: left -2, right 1, top -1, bottom 0.
    SetBytes(rom, kFrameB, {0xFF, 0xFE, 0x00, 0x01, 0xFF, 0x00, 0x00, 0x00,  //
                            0xFE, 0x02, 0xFF, 0x00, 6,    7,    8,    9,     //
                            0xFE, 0x00, 0x00, 0x00, 10,   11,                //
                            0x00, 0x00});
    SetBE32(rom, kGroup3Table, kBase + kFrameC);
    // Frame C: left 0, right 1, top 0, bottom 0.
    SetBytes(rom, kFrameC, {0, 0, 0, 1, 0, 0, 0, 0, 0x00, 0x02, 0x00, 0x00, 1, 2, 0x00, 0x00});
    for (int slot = 1; slot <= 15; ++slot) {
        // The first palette word belongs to slot 1, so slot 2 is at 0x55F2; slot 0 has no word of
        // its own here.
        SetBE16(rom, kGroup0Palette + 2 * (slot - 1), Group0Color(slot));
        SetBE16(rom, kGroup3Palette + 2 * (slot - 1), Group3Color(slot));
    }
    SetBE32(rom, 0x1A4, kRomSize - 1);
    // The sum is taken once frames and palettes are in place; data written after this line would
    // not be counted in it.
    SetBE16(rom, 0x18E, WordSum(rom.bytes));
    // Set after the sum, this leaves the end address at 0x23F000 where the last byte is at
    // 0x23FFFF.
    if (staleHeader) SetBE32(rom, 0x1A4, kRomSize - 0x1000);
    return rom;
}

// Posting lets the action return before the box handles the close, instead of ending the box from
// inside the action.
ModalAction CloseBox() {
    return [](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); };
}

ModalStep DropChangesIfAsked() {
    return {{{"Quillox Art Editor", PressButton(IDNO), TextHas("changes that are not saved")}},
            true};
}

bool Answered(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, std::vector<ModalStep> steps,
              std::vector<ModalSeen>* seen) {
    // The watch has to surround the message, since a modal box keeps the sender waiting until it
    // is answered.
    std::vector<ModalSeen> met = WatchWhile(hwnd, msg, wParam, lParam, std::move(steps));
    if (seen) *seen = met;
    return AllAnswered(met);
}

void MainWindowTest::SetUp() {
    // A modeless dialog returns at once, so the test keeps control and has to pump the messages
    // itself.
    hMain = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                               MAIN_DLG_Func, 0);
    ASSERT_NE(hMain, nullptr);
    ShowWindow(hMain, SW_SHOW);
    PumpMessages();
    WriteRomImage(FixtureRom(), rom);
    Open(rom);
    // The window's state outlives a window: bring it back to the start.
    while (artMag > 3) Command(IDC_ZOOM_OUT);
    while (artMag < 3) Command(IDC_ZOOM_IN);
    // These commands toggle, so each is sent only when the state differs from the wanted one.
    if (!grid) Command(IDM_GRID);
    if (transActive) Command(IDC_DRAW_TRANS);
    Command(IDC_COLOR_BOX0, STN_CLICKED);
    PumpMessages();
}

void MainWindowTest::TearDown() {
    // TearDown also runs when the assertion on hMain in SetUp fails, and then there is no window
    // to destroy.
    if (!hMain) return;
    // A save may have left the header stale: the exit check's question is
    // answered No by the watch.
    ModalWatch watch;
    StartWatch(watch, {});
    DestroyWindow(hMain);
    EndWatch(watch);
    PumpMessages();
}

void MainWindowTest::Open(const TempFile& file) {
    ASSERT_TRUE(
        Answered(hMain, WM_COMMAND, IDM_OPEN, 0,
                 {DropChangesIfAsked(), {"Load a Quillox Rom", TypeFileName(DosPath(file.path))}}));
}

void MainWindowTest::Command(int id, int code) {
    // An id without a control yields a null handle, which matches the zero lParam of a menu
    // command.
    SendMessageA(hMain, WM_COMMAND, MAKEWPARAM(id, code),
                 reinterpret_cast<LPARAM>(GetDlgItem(hMain, id)));
}

void MainWindowTest::ClickRow(int list, int row) {
    // LB_SETCURSEL does not notify the parent, so the LBN_SELCHANGE is sent by hand.
    SendDlgItemMessageA(hMain, list, LB_SETCURSEL, row, 0);
    ASSERT_TRUE(Answered(hMain, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(hMain, list)),
                         {DropChangesIfAsked()}));
}

std::vector<std::string> MainWindowTest::Rows(int list) {
    std::vector<std::string> rows;
    const int count = int(SendDlgItemMessageA(hMain, list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT takes no buffer size, so a row must stay under 64 characters.
        char text[64] = {};
        SendDlgItemMessageA(hMain, list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        rows.push_back(text);
    }
    return rows;
}

int MainWindowTest::SelectedRow(int list) {
    return int(SendDlgItemMessageA(hMain, list, LB_GETCURSEL, 0, 0));
}

// A move through the same input queue as the buttons, as a hand moving the
// mouse makes: SetCursorPos warps the X pointer, and on a loaded machine a
// stale motion of X arriving late brings the cursor back where it was.
void MainWindowTest::CursorOnCanvas(int dx, int dy) {
    RECT canvas;
    GetWindowRect(GetDlgItem(hMain, IDC_CANVAS), &canvas);
    const POINT want = {canvas.left + 2 + dx, canvas.top + 2 + dy};
    const int w = GetSystemMetrics(SM_CXSCREEN) - 1, h = GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT move = {};
    move.type = INPUT_MOUSE;
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    // Absolute moves run from 0 to 65535 across the primary screen, and half the divisor is added
    // to round to nearest. On a screen 1024 wide, w is 1023 and x 100 becomes 6406.
    move.mi.dx = (want.x * 65535 + w / 2) / w;
    move.mi.dy = (want.y * 65535 + h / 2) / h;
    SendInput(1, &move, sizeof move);
    int steady = 0;
    for (int tries = 0; tries < 300 && steady < 3; ++tries) {
        PumpMessages(10);
        POINT now = {};
        // One wrong reading sets the count back to 0, so the cursor must be seen in place three
        // times in a row.
        steady = GetCursorPos(&now) && now.x == want.x && now.y == want.y ? steady + 1 : 0;
    }
    if (steady >= 3) return;
    ADD_FAILURE() << "the cursor did not move to " << want.x << "," << want.y;
}

RECT MainWindowTest::ItemRect(int id) {
    RECT rect = {};
    EXPECT_TRUE(GetDlgItemRect(hMain, id, &rect));
    return rect;
}

void MainWindowTest::CursorWithoutMoves(int dx, int dy) {
    RECT canvas;
    GetWindowRect(GetDlgItem(hMain, IDC_CANVAS), &canvas);
    const POINT want = {canvas.left + 2 + dx, canvas.top + 2 + dy};
    SetCursorPos(want.x, want.y);
    int steady = 0;
    for (int tries = 0; tries < 100 && steady < 3; ++tries) {
        // Sleeping instead of pumping leaves other posted messages in the queue; the loop below
        // takes out mouse moves alone and does not dispatch them.
        Sleep(10);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
        }
        POINT now = {};
        steady = GetCursorPos(&now) && now.x == want.x && now.y == want.y ? steady + 1 : 0;
    }
    EXPECT_EQ(steady, 3) << "the cursor did not move to " << want.x << "," << want.y;
}

void MainWindowTest::Compose() {
    Shoot([this](HDC dc) { ComposeMain(hMain, dc); });
}

void MainWindowTest::Shoot(const std::function<void(HDC dc)>& draw) {
    RECT client;
    GetClientRect(hMain, &client);
    shotWidth = client.right;
    shotHeight = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = shotWidth;
    info.bmiHeader.biHeight = -shotHeight;  // top-down, so row y is line y
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, dib);
    draw(dc);
    // GDI may batch its drawing, so it is flushed before the bits are read directly.
    GdiFlush();
    const uint32_t* px = static_cast<const uint32_t*>(bits);
    // Rows of 32-bit pixels need no padding, so the image copies as one block. The copy must come
    // before DeleteObject, which frees the bits.
    shot.assign(px, px + size_t(shotWidth) * shotHeight);
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
    ReleaseDC(nullptr, screen);
}

uint32_t MainWindowTest::At(int x, int y) const {
    return Swap(shot[size_t(y) * shotWidth + x]);
}

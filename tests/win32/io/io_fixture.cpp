// The Win32 import and export tests' main window and fixture ROM.
#include "win32/io/io_fixture.h"

#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/main.h"
#include "res/resource.h"
#include "support/rom_builder.h"
#include "ui/dlg_main.h"

namespace {
// Empty until OpenFixtureRom first runs. FixtureRomPath hands out a reference to this string, so a
// later OpenFixtureRom also changes what a caller holding that reference reads.
std::string romPath;
}

// Palette words hold five bits a channel with red lowest, and each channel is multiplied by 8:
// 0x001F gives 0x0000F8, and full white 0x7FFF gives 0xF8F8F8, not 0xFFFFFF. Slot 0 has no entry
// in kTestSlots, hence the index slot - 1.
uint32_t SlotColor(int slot) {
    if (slot == 0) return pcolor;
    uint32_t rom = static_cast<uint16_t>(kTestSlots[slot - 1]);
    uint32_t red = (rom & 31) * 8, green = ((rom >> 5) & 31) * 8, blue = ((rom >> 10) & 31) * 8;
    return red | (green << 8) | (blue << 16);
}

HWND MainWindow() {
    static HWND hMain = nullptr;
    if (hMain) return hMain;
    hMain = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                               MAIN_DLG_Func, 0);
    ShowWindow(hMain, SW_SHOWNORMAL);
    PaintNow(hMain);
    return hMain;
}

void OpenFixtureRom(const std::string& dir) {
    RomImage image = MakeRomImage(0x6000);
    SetBytes(image, 0x100, {'S', 'E', 'G', 'A'});
    for (int slot = 1; slot <= 15; ++slot) {
        // Two bytes a slot from slot 1 on, so slot 15 lands at 0x55F0 + 28 = 0x560C. Slot 0 is not
        // written.
        SetBE16(image, kGroup0Palette + 2 * (slot - 1),
                static_cast<uint16_t>(kTestSlots[slot - 1]));
    }
    romPath = dir + "\\quillox.bin";
    WriteBytes(romPath, image.bytes);
    HWND hMain = MainWindow();
    // A failed ASSERT returns from this function only; the calling test goes on unless it checks
    // for the failure itself.
    ASSERT_NE(hMain, nullptr) << "error " << GetLastError();
    std::vector<ModalSeen> seen;
    // What an earlier test left unsaved in the window is dropped.
    const ModalStep dropChanges = {
        {{"Quillox Art Editor", PressButton(IDNO), TextHas("changes that are not saved")}}, true};
    ASSERT_TRUE(RunCommand(hMain, IDM_OPEN,
                           {dropChanges, {"Load a Quillox Rom", TypeFileName(romPath)}}, &seen))
        << Describe(seen);
    ASSERT_TRUE(rom_open);
    PaintNow(MainWindow());
}

const std::string& FixtureRomPath() {
    return romPath;
}

// Subdirectories are listed along with files. The sort makes the result independent of the file
// system's own order, and a search that cannot start gives an empty list.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

bool RunCommand(HWND hwnd, int id, std::vector<ModalStep> steps, std::vector<ModalSeen>* seen) {
    ModalWatch watch;
    // The watch has to be running before the command is sent: SendMessageA does not return while a
    // modal box is open, so nothing after it could answer the box.
    StartWatch(watch, std::move(steps));
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    // Boxes that posted messages open are answered by the same watch.
    PumpMessages(100);
    std::vector<ModalSeen> met = EndWatch(watch);
    if (seen) *seen = met;
    return AllAnswered(met);
}

// The returned action keeps the types pointer, so the vector must outlive it, and names are
// appended to what it already holds. Typing the path comes last because that accepts the box.
ModalAction ListFileTypesThenType(std::vector<std::string>* types, const std::string& path) {
    ModalAction type = TypeFileName(path);
    return [types, type](HWND box) {
        HWND list = GetDlgItem(box, cmb1);
        int n = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[128] = {};
            SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            types->push_back(text);
        }
        type(box);
    };
}

// Reads the top left pixel of the art pixel's block: at magnification 3, art pixel (2, 1) is read
// at (6, 3).
uint32_t ArtPixel(int x, int y) {
    return static_cast<uint32_t>(fbuf.GetPixel(x * artMag, y * artMag));
}

void PaintNow(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    PumpMessages(20);
}

// Share mode 0 makes other opens of the file fail until the destructor closes the handle. The file
// must exist already, otherwise the handle is INVALID_HANDLE_VALUE and nothing is locked.
LockedFile::LockedFile(const std::string& path)
    : handle(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}

LockedFile::~LockedFile() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

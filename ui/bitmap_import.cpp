// The "Bitmap Importing Options" dialog: the preview, the selector, the portion and the import.
#include "ui/bitmap_import.h"

#include <cstring>
#include <string>

#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "io/import.h"
#include "io/png.h"
#include "res/resource.h"
#include "rom/quillox_palette.h"
#include "ui/canvas_state.h"
#include "ui/dlg_common.h"
#include "ui/dlg_files.h"
#include "ui/main_rom.h"
#include "ui/main_state.h"
#include "ui/rom_writes.h"

char bi_filename[260] = "";
HBITMAP it = nullptr;
std::vector<unsigned char> nbts;
BITMAPINFO bi = {};
int32_t ciw = 0, cih = 0;
int32_t scrx = 0, scry = 0;
int32_t scrm = 2;
int32_t rectt = 0, rectl = 0, rectb = 0, rectr = 0;
bool cip = false;
bool cipo = false;

namespace {

constexpr int kBackdropWidth = 272;
constexpr int kBackdropHeight = 214;
constexpr int kViewWidth = 270;
constexpr int kViewHeight = 212;
constexpr unsigned char kGrey = 200;
// Keeps the preview's copy of a huge picture within reason (64 MB).
constexpr int64_t kMaxPreviewPixels = 16 * 1024 * 1024;

// The scroll limits use 272 across but 212 down.
int32_t ViewCols() {
    return kBackdropWidth / scrm;
}
int32_t ViewRows() {
    return kViewHeight / scrm;
}

void Repaint(HWND hDlg) {
    InvalidateRect(hDlg, nullptr, FALSE);
}

BITMAPINFO PixelFormat(int32_t width, int32_t height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // positive: bottom row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * height * 4;
    return info;
}

std::string LastErrorText() {
    DWORD code = GetLastError();
    char text[256] = "";
    if (code == 0 || !FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, text, sizeof text, nullptr)) {
        return "the file is not a bitmap that Windows can read";
    }
    std::string reason = text;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    return reason;
}

// Reads the loaded picture as 32-bit pixels; a small picture is placed at
// the top-left corner of the grey backdrop, which it may overhang.
bool ReadPicture(HWND hDlg, HBITMAP picture, int32_t width, int32_t height, std::string& reason) {
    if (static_cast<int64_t>(width) * height > kMaxPreviewPixels) {
        reason = "the picture is too large to preview";
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    BITMAPINFO format = PixelFormat(width, height);
    HWND view = GetDlgItem(hDlg, IDC_BI_VIEW);
    HDC dc = GetDC(view);
    int rows = GetDIBits(dc, picture, 0, height, pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(view, dc);
    if (rows != height) {
        reason = "the picture's pixels could not be read";
        return false;
    }
    if (width >= kBackdropWidth && height >= kBackdropHeight) {
        nbts.swap(pixels);
        bi = PixelFormat(width, height);
        return true;
    }
    std::vector<unsigned char> backdrop(static_cast<size_t>(kBackdropWidth) * kBackdropHeight * 4,
                                        kGrey);
    int32_t cols = width < kBackdropWidth ? width : kBackdropWidth;
    int32_t shown = height < kBackdropHeight ? height : kBackdropHeight;
    for (int32_t y = 0; y < shown; ++y) {
        const unsigned char* from = &pixels[(static_cast<size_t>(height - 1 - y) * width) * 4];
        unsigned char* to =
            &backdrop[(static_cast<size_t>(kBackdropHeight - 1 - y) * kBackdropWidth) * 4];
        for (int32_t x = 0; x < cols; ++x) memcpy(to + x * 4, from + x * 4, 3);
    }
    nbts.swap(backdrop);
    bi = PixelFormat(kBackdropWidth, kBackdropHeight);
    return true;
}

// Drops the picture shown, so the selector shows the bare backdrop; the
// handle is cleared with the release, so no paint can reach a freed one.
void DropPicture() {
    if (it) DeleteObject(it);
    it = nullptr;
    std::vector<unsigned char>().swap(nbts);
}

// The platform cannot load a PNG, so the core decodes it and the picture is
// made from its pixels; fully transparent pixels show as the backdrop.
HBITMAP LoadPng(HWND hDlg, const char* path, std::string& reason) {
    PngPicture png;
    IoResult read = ReadPng(path, png);
    if (!read.ok) {
        reason = read.reason;
        return nullptr;
    }
    const RgbPicture& rgb = png.rgb;
    if (rgb.width * rgb.height > kMaxPreviewPixels) {
        reason = "the picture is too large to preview";
        return nullptr;
    }
    std::vector<uint32_t> pixels(rgb.pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint32_t c = rgb.pixels[i] == kClearPixel ? kGrey * 0x010101u : rgb.pixels[i];
        pixels[i] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    BITMAPINFO format =
        PixelFormat(static_cast<int32_t>(rgb.width), -static_cast<int32_t>(rgb.height));
    HWND view = GetDlgItem(hDlg, IDC_BI_VIEW);
    HDC dc = GetDC(view);
    HBITMAP picture =
        CreateDIBitmap(dc, &format.bmiHeader, CBM_INIT, pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(view, dc);
    if (!picture) reason = "the picture could not be made for the preview";
    return picture;
}

HBITMAP LoadBmp(const char* path, std::string& reason) {
    auto picture = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!picture) reason = LastErrorText();
    return picture;
}

// Loads the chosen file into the preview; false, with the reason, when it
// cannot be shown.
bool LoadPreview(HWND hDlg, const char* path, std::string& reason) {
    HBITMAP picture = IsPngFile(path) ? LoadPng(hDlg, path, reason) : LoadBmp(path, reason);
    if (!picture) return false;
    BITMAP info = {};
    if (!GetObjectA(picture, sizeof info, &info)) {
        DeleteObject(picture);
        reason = "its size could not be read";
        return false;
    }
    if (!ReadPicture(hDlg, picture, info.bmWidth, info.bmHeight, reason)) {
        DeleteObject(picture);
        return false;
    }
    if (it) DeleteObject(it);
    it = picture;
    ciw = info.bmWidth;
    cih = info.bmHeight;
    return true;
}

// False when no file was chosen. The chosen file is the one OK imports,
// whether or not it can be previewed: one that cannot is reported and
// leaves the selector without a picture.
bool Choose(HWND hDlg, const std::string& path) {
    if (path.empty() || path.size() >= sizeof bi_filename) return false;
    strcpy(bi_filename, path.c_str());
    std::string reason;
    if (!LoadPreview(hDlg, bi_filename, reason)) {
        DropPicture();
        ciw = cih = 0;
        Repaint(hDlg);
        ShowFileError(hDlg, "The bitmap could not be loaded.", bi_filename, reason.c_str());
    }
    SetDlgItemTextA(hDlg, IDC_BI_FILENAME, bi_filename);
    return true;
}

bool Browse(HWND hDlg) {
    return Choose(hDlg, OpenFileBox(hDlg, "Import a Bitmap File", kPictureFilter));
}

// Imports into copies and commits them only on success, so a refused file
// leaves the frame and the palette as they were.
bool ImportPicture(HWND hDlg) {
    if (!cipo) rectb = kBitmapWholePicture;
    FrameBuffer picture;
    picture.Init(fbuf.width, fbuf.height);
    palette pal = palettes[pl1Sel];
    using Import = IoResult (*)(const char*, FrameBuffer&, palette&, int32_t, int32_t, int32_t,
                                int32_t, int32_t, int32_t);
    Import import = IsPngFile(bi_filename) ? PngToBuf : static_cast<Import>(BitmapToBuf);
    IoResult result = import(bi_filename, picture, pal, cip ? kBitmapPaletteFlag : 0, rectt, rectl,
                             rectb, rectr, artMag);
    if (result.ok) CopyBuf(picture, fbuf);
    picture.Delete();
    if (!result.ok) {
        ShowFileError(hDlg, "The bitmap could not be imported.",
                      bi_filename[0] ? bi_filename : "(no file chosen: use Browse)",
                      result.reason.c_str());
        return false;
    }
    palettes[pl1Sel] = pal;
    return true;
}

void Accept(HWND hDlg) {
    if (!ImportPicture(hDlg)) return;
    const bool toRom = cip && MessageBoxA(hDlg, "Write palette to actual ROM?", "Question",
                                          MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (toRom) {
        const RomWrite written = WritePaletteToRom(hDlg, pl1Sel);
        if (written.outcome == RomWriteOutcome::Failed) {
            ShowFileError(hDlg, "The palette could not be written to the ROM.", RomPath(),
                          written.result.reason.c_str());
        }
    }
    EndDialog(hDlg, IDOK);
}

void Clamp() {
    int32_t w = ViewCols(), h = ViewRows();
    if (scrx >= ciw - w && ciw - w > 0) scrx = ciw - w;
    if (scrx <= 0) scrx = 0;
    if (scry >= cih - h && cih - h > 0) scry = cih - h;
    if (scry <= 0) scry = 0;
}

void ScrollBack(int32_t& pos) {
    if (pos > 0) {
        --pos;
    } else {
        pos = 0;
    }
}

void ScrollOn(int32_t& pos, int32_t limit) {
    if (pos < limit) {
        ++pos;
    } else if (limit > 0) {
        pos = limit;
    }
}

INT_PTR OnCommand(HWND hDlg, int id) {
    switch (id) {
        case IDC_BI_BROWSE:
            if (!Browse(hDlg)) return FALSE;
            break;
        case IDC_BI_ZOOM_OUT:
            if (scrm > 1) --scrm;
            Clamp();
            break;
        case IDC_BI_ZOOM_IN:
            ++scrm;
            Clamp();
            break;
        case IDC_BI_SCROLL_UP:
            ScrollBack(scry);
            break;
        case IDC_BI_SCROLL_DOWN:
            ScrollOn(scry, cih - ViewRows());
            break;
        case IDC_BI_SCROLL_LEFT:
            ScrollBack(scrx);
            break;
        case IDC_BI_SCROLL_RIGHT:
            ScrollOn(scrx, ciw - ViewCols());
            break;
        case IDC_BI_IMPORT_PALETTE:
            cip = !cip;
            break;
        case IDC_BI_IMPORT_PORTION:
            cipo = !cipo;
            break;
        case IDOK:
            Accept(hDlg);
            break;
    }
    Repaint(hDlg);
    return TRUE;
}

// The outermost picture pixels of a non-empty portion are shown white.
bool OnPortionFrame(int32_t x, int32_t y) {
    if (rectr <= rectl || rectb <= rectt) return false;
    if (x < rectl || x >= rectr || y < rectt || y >= rectb) return false;
    return x == rectl || x == rectr - 1 || y == rectt || y == rectb - 1;
}

// Picture pixel (x, y) from the top-left as a DIB colour; grey where no
// picture is shown.
uint32_t ShownPixel(int32_t x, int32_t y) {
    constexpr uint32_t grey = kGrey * 0x010101u;
    int32_t width = bi.bmiHeader.biWidth, height = bi.bmiHeader.biHeight;
    if (!it || nbts.empty() || x < 0 || y < 0 || x >= width || y >= height) return grey;
    if (OnPortionFrame(x, y)) return 0xFFFFFF;
    const unsigned char* p = &nbts[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    return p[0] | (p[1] << 8) | (p[2] << 16);
}

// Draws the whole view whatever the update region, and validates the
// selector so that its own frame painting does not cover the picture.
void PaintSelector(HWND hDlg) {
    HWND view = GetDlgItem(hDlg, IDC_BI_VIEW);
    std::vector<uint32_t> pixels(static_cast<size_t>(kViewWidth) * kViewHeight);
    for (int32_t sy = 0; sy < kViewHeight; ++sy) {
        int32_t y = scry + sy / scrm;
        for (int32_t sx = 0; sx < kViewWidth; ++sx) {
            pixels[static_cast<size_t>(sy) * kViewWidth + sx] = ShownPixel(scrx + sx / scrm, y);
        }
    }
    BITMAPINFO format = PixelFormat(kViewWidth, -kViewHeight);
    HDC dc = GetDC(view);
    SetDIBitsToDevice(dc, 0, 0, kViewWidth, kViewHeight, 0, 0, 0, kViewHeight, pixels.data(),
                      &format, DIB_RGB_COLORS);
    ReleaseDC(view, dc);
    ValidateRect(view, nullptr);
}

// The dialog's own background is erased first, since it would otherwise
// cover the selector (the dialog does not clip its children).
void OnPaint(HWND hDlg) {
    PAINTSTRUCT ps;
    BeginPaint(hDlg, &ps);
    PaintSelector(hDlg);
    EndPaint(hDlg, &ps);
}

// The cursor in screen pixels from the picture's top-left at the current
// zoom, snapped down to whole picture pixels. The cursor is measured from
// the selector's outer (border) corner.
void TrackMouse(HWND hDlg, int32_t extra) {
    POINT at = {};
    GetCursorPos(&at);
    RECT outer = {};
    GetWindowRect(GetDlgItem(hDlg, IDC_BI_VIEW), &outer);
    mousex = at.x - outer.left + scrx * scrm + extra;
    mousey = at.y - outer.top + scry * scrm + extra;
    mousex -= mousex % scrm;
    mousey -= mousey % scrm;
}

INT_PTR OnButtonDown(HWND hDlg) {
    mousedown = 1;
    if (!cipo) return TRUE;
    rectt = rectb = rectl = rectr = 0;
    TrackMouse(hDlg, 0);
    rectt = mousey / scrm;
    rectl = mousex / scrm;
    Repaint(hDlg);
    return TRUE;
}

// The corner follows one picture pixel beyond the pixel under the cursor.
INT_PTR OnMouseMove(HWND hDlg) {
    if (mousedown != 1 || !cipo) return TRUE;
    TrackMouse(hDlg, scrm);
    rectb = mousey / scrm;
    rectr = mousex / scrm;
    Repaint(hDlg);
    return TRUE;
}

// Opening sets the icon and starts with both boxes unchecked and no
// picture: the file field is empty until a Browse, and OK imports nothing
// chosen before; the zoom stays. A dialog opened with a file (one dropped
// on the main window) then chooses it as Browse does.
INT_PTR OnInit(HWND hDlg, const char* path) {
    SetDialogIcon(hDlg, ICON_SMALL);
    cip = false;
    cipo = false;
    DropPicture();
    bi_filename[0] = '\0';
    ciw = cih = 0;
    scrx = scry = 0;
    rectt = rectl = rectb = rectr = 0;
    if (path) Choose(hDlg, path);
    return TRUE;
}

// Closing (the close box or Esc) drops the picture.
INT_PTR OnClose(HWND hDlg) {
    DropPicture();
    EndDialog(hDlg, 0);
    return TRUE;
}

}  // namespace

INT_PTR CALLBACK BI_DLG_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            return OnInit(hDlg, reinterpret_cast<const char*>(lParam));
        case WM_COMMAND:
            // Esc comes as IDCANCEL and leaves as the close box does.
            if (LOWORD(wParam) == IDCANCEL) return OnClose(hDlg);
            return OnCommand(hDlg, LOWORD(wParam));
        case WM_PAINT:
            OnPaint(hDlg);
            return FALSE;
        case WM_CLOSE:
            return OnClose(hDlg);
        case WM_LBUTTONDOWN:
            return OnButtonDown(hDlg);
        case WM_MOUSEMOVE:
            return OnMouseMove(hDlg);
        case WM_LBUTTONUP:
            mousedown = 0;
            return TRUE;
    }
    return FALSE;
}

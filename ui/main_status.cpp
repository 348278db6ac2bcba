// The main window's status bar: its painting, its hints and its coordinates.
#include "ui/main_status.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "res/resource.h"
#include "ui/main_state.h"

namespace {

constexpr int kBarHeight = 21;
// From the right edge to just right of the separator.
constexpr int kCoordinatesWidth = 105;
constexpr char kUnsavedMark[] = "Unsaved changes";

bool unsavedMark = false;
const char* toolName = "";

// LineTo leaves out its end point, so passing client.right as right ends the line on pixel
// client.right - 1.
void HorizontalLine(HDC hdc, int left, int right, int y) {
    MoveToEx(hdc, left, y, nullptr);
    LineTo(hdc, right, y);
}

// The bar's font never changes, so a text is measured once.
int TextWidth(HDC hdc, const char* text) {
    static std::map<std::string, int> widths;
    const auto found = widths.find(text);
    if (found != widths.end()) return found->second;
    SIZE size = {};
    GetTextExtentPoint32A(hdc, text, static_cast<int>(strlen(text)), &size);
    return widths[text] = size.cx;
}

// A field of the bar that ends at right and opens with a separator, drawn
// with the font and pen selected as far as the paint reaches it; answers
// its left edge. The fields stand right to left from the coordinates.
int DrawField(HDC hdc, const char* text, int right, int bar, int bottom) {
    const int left = right - TextWidth(hdc, text) - 12;
    const RECT field = {left, bar, right, bottom};
    if (!RectVisible(hdc, &field)) return left;
    MoveToEx(hdc, left, bar + 2, nullptr);
    LineTo(hdc, left, bottom - 2);
    TextOutA(hdc, left + 6, bar + 6, text, static_cast<int>(strlen(text)));
    return left;
}

}  // namespace

char slotNote[64] = "";

void SetSlotNote(HWND hDlg, int32_t pixels) {
    char note[sizeof slotNote] = "";
    if (pixels == 1) snprintf(note, sizeof note, "1 pixel of slots above 15");
    if (pixels > 1) snprintf(note, sizeof note, "%d pixels of slots above 15", pixels);
    if (strcmp(note, slotNote) == 0) return;
    snprintf(slotNote, sizeof slotNote, "%s", note);
    InvalidateStatusBar(hDlg);
}

void SetUnsavedMark(HWND hDlg, bool unsaved) {
    if (unsaved == unsavedMark) return;
    unsavedMark = unsaved;
    InvalidateStatusBar(hDlg);
}

void SetToolName(HWND hDlg, const char* name) {
    if (strcmp(name, toolName) == 0) return;
    toolName = name;
    InvalidateStatusBar(hDlg);
}

void SetStatusText(HWND hDlg, const char* text) {
    if (strcmp(status, text) == 0) return;
    snprintf(status, sizeof status, "%s", text);
    InvalidateStatusBar(hDlg);
}

void InvalidateStatusBar(HWND hDlg) {
    RECT bar;
    GetClientRect(hDlg, &bar);
    bar.top = bar.bottom - kBarHeight;
    InvalidateRect(hDlg, &bar, FALSE);
}

// region must already be a valid region, since it is both a source and the destination of the
// union.
void AddStatusCoordinates(HWND hDlg, HRGN region) {
    RECT field;
    GetClientRect(hDlg, &field);
    field.top = field.bottom - kBarHeight;
    field.left = field.right - kCoordinatesWidth;
    HRGN rect = CreateRectRgnIndirect(&field);
    CombineRgn(region, region, rect, RGN_OR);
    DeleteObject(rect);
}

void DrawMainStatusBar(HWND hDlg, HDC hdc) {
    RECT client;
    GetClientRect(hDlg, &client);
    const int bar = client.bottom - kBarHeight;
    // The four lines above the bar, and the bar.
    const RECT drawn = {client.left, bar - 4, client.right, client.bottom};
    if (!RectVisible(hdc, &drawn)) return;
    // From the bar upwards: shadow, highlight and two shades of the face.
    HPEN pens[4] = {CreatePen(PS_SOLID, 1, 0xAAA6A7), CreatePen(PS_SOLID, 1, 0xFFFFFF),
                    CreatePen(PS_SOLID, 1, 0xE4DFDC), CreatePen(PS_SOLID, 1, 0xF2EDEA)};
    HBRUSH face = CreateSolidBrush(0xF8F3F0);
    HFONT font = CreateFontA(6, 6, 0, 0, 1, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "MS Sans Serif");

    HGDIOBJ oldPen = SelectObject(hdc, pens[0]);
    for (int i = 1; i <= 4; ++i) {
        SelectObject(hdc, pens[i - 1]);
        HorizontalLine(hdc, client.left, client.right, bar - i);
    }
    RECT area = {client.left, bar, client.right, client.bottom};
    FillRect(hdc, &area, face);
    SelectObject(hdc, pens[2]);
    MoveToEx(hdc, client.right - 106, bar + 2, nullptr);
    LineTo(hdc, client.right - 106, client.bottom - 2);

    HGDIOBJ oldFont = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    // Left of the coordinates: the tool, then while there is something to
    // lose the unsaved mark, then the count of pixels of slots above 15 when
    // the frame has any. The hint stops short of them.
    int fields = DrawField(hdc, toolName, client.right - 106, bar, client.bottom);
    if (unsavedMark) fields = DrawField(hdc, kUnsavedMark, fields, bar, client.bottom);
    if (slotNote[0] != '\0') fields = DrawField(hdc, slotNote, fields, bar, client.bottom);
    const RECT hint = {client.left, bar, fields, client.bottom};
    ExtTextOutA(hdc, client.left + 4, bar + 4, ETO_CLIPPED, &hint, status,
                static_cast<int>(strlen(status)), nullptr);
    TextOutA(hdc, client.right - 100, bar + 6, status2, static_cast<int>(strlen(status2)));

    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldFont);
    for (HPEN pen : pens) DeleteObject(pen);
    DeleteObject(face);
    DeleteObject(font);
}

void MenuSelectHint(HWND hDlg, WPARAM wParam, const char* hint) {
    if (HIWORD(wParam) & MF_HILITE) {
        if (hint) strcpy(status, hint);
        InvalidateStatusBar(hDlg);
        return;
    }
    SetStatusText(hDlg, " ");
}

void ExitMenuHint(HWND hDlg) {
    ShowRestingStatus(hDlg);
}

void ShowRestingStatus(HWND hDlg) {
    SetStatusText(hDlg, transActive ? "Drawing with the transparent colour" : "Ready");
}

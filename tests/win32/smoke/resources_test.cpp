// Win32 tests of the compiled resources: dialogs, menus, accelerators, icon, version, manifest.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "res/resource.h"

// The compiled resources, read back from the module's own resource section
// (the test exe links the same resource object as the program).
namespace {

// Reads the resources linked into the test executable and compares them with tables written out by
// hand. Dialog templates and the icon directory are decoded byte by byte with Reader, while menus,
// accelerators and version data are read through the Windows API. LoadDialog turns both the old
// and the extended template format into one Dialog, whose Control entries ExpectControls compares
// in template order. A change to a resource therefore needs the same change in the table here. The
// last test checks the manifest by its effect on file names.
struct Control {
    int id;
    std::string cls;
    std::string text;  // "#101" for an ordinal (icon) text
    int x, y, w, h;
    DWORD style, exStyle;
};

// The defaults double as the answer for what a template doesn't hold: an old-format one has no
// weight, italic or charset, and one without a font has no font fields at all.
struct Dialog {
    // True for the DIALOGEX format, which orders its fields differently from the old one and has
    // more of them.
    bool extended = false;
    DWORD style = 0, exStyle = 0;
    int x = 0, y = 0, w = 0, h = 0;
    // The menu's resource number, or 0 for a dialog without a menu.
    int menu = 0;
    std::string caption, font;
    int points = 0, weight = 0, italic = 0, charset = 0;
    std::vector<Control> controls;
};

// Little reader over a template in memory.
struct Reader {
    // Points into the loaded module and isn't owned, so it stays valid as long as the module does.
    const uint8_t* base;
    // Byte offset of the next field. Fields have no names or tags, so they must be read in exactly
    // the order of the format, including those whose value isn't wanted.
    size_t pos = 0;
    uint16_t Word() {
        uint16_t v;
        // Copied rather than read through a cast pointer, because pos may be odd after a Byte.
        std::memcpy(&v, base + pos, 2);
        pos += 2;
        return v;
    }
    uint32_t Dword() { return Word() | uint32_t(Word()) << 16; }
    uint8_t Byte() { return base[pos++]; }
    std::string Wide() {
        std::string s;
        // Reads up to and including the terminating zero, so pos ends on the next field.
        // Characters outside ASCII become '?', which is enough for comparing the captions here.
        for (uint16_t c; (c = Word()) != 0;) s += c < 128 ? char(c) : '?';
        return s;
    }
    // A "string or ordinal" field: "#n" for an ordinal, "" for none.
    std::string WideOrOrdinal() {
        uint16_t first;
        // Looks at the first word without moving. 0xFFFF means that a number follows, so the words
        // FFFF 0065 give "#101". Any other word is the first character of a string and is left for
        // Wide to read; a zero gives an empty string.
        std::memcpy(&first, base + pos, 2);
        if (first == 0xFFFF) {
            pos += 2;
            return "#" + std::to_string(Word());
        }
        return Wide();
    }
    // Rounds pos up to a multiple of four: 18 becomes 20, and 20 stays. The offset counts from the
    // start of the template, which is itself aligned.
    void AlignDword() { pos = (pos + 3) & ~size_t(3); }
};

// A template may name a standard control class by number or by name, and class names ignore case.
// Both forms are brought to one spelling so that the tables hold a single one; an unknown class
// comes back unchanged.
std::string ClassName(const std::string& cls) {
    if (cls == "#128") return "Button";
    if (cls == "#129") return "Edit";
    if (cls == "#130") return "Static";
    if (cls == "#131") return "ListBox";
    std::string lower;
    for (char c : cls) lower += char(tolower(c));
    if (lower == "button") return "Button";
    if (lower == "edit") return "Edit";
    if (lower == "static") return "Static";
    if (lower == "listbox") return "ListBox";
    return cls;
}

// Walks the template once from start to end: header, optional font, then the controls. The two
// formats differ in the order and width of some fields, and a wrong width would shift everything
// read after it.
Dialog LoadDialog(int id) {
    Dialog d;
    HMODULE self = GetModuleHandleA(nullptr);
    HRSRC res = FindResourceA(self, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    // A missing dialog gives an empty result, which then fails the comparison with the table.
    if (!res) return d;
    Reader r{static_cast<const uint8_t*>(LockResource(LoadResource(self, res)))};
    // An extended template starts with version 1 and the signature 0xFFFF. An old one starts
    // directly with its style.
    d.extended = r.Word() == 1 && r.Word() == 0xFFFF;
    if (d.extended) {
        r.Dword();  // help id
        d.exStyle = r.Dword();
        d.style = r.Dword();
    } else {
        // The words read for the check were part of the style, so reading starts over.
        r.pos = 0;
        d.style = r.Dword();
        d.exStyle = r.Dword();
    }
    int count = r.Word();
    // Positions are signed 16-bit values; the cast keeps a negative one negative.
    d.x = int16_t(r.Word());
    d.y = int16_t(r.Word());
    d.w = int16_t(r.Word());
    d.h = int16_t(r.Word());
    std::string menu = r.WideOrOrdinal();
    // The number follows the '#', so "#101" gives 101. A menu given by name isn't expected here,
    // as stoi would throw on it.
    d.menu = menu.empty() ? 0 : std::stoi(menu.substr(1));
    // Not compared, but it has to be read to get to the caption.
    r.WideOrOrdinal();  // window class
    d.caption = r.Wide();
    // The font fields are present only when this style bit is set. Reading them without it would
    // eat into the first control.
    if (d.style & DS_SETFONT) {
        d.points = r.Word();
        // The old format has just the size and the face name; the extended one puts weight, italic
        // and charset between them.
        if (d.extended) {
            d.weight = r.Word();
            d.italic = r.Byte();
            d.charset = r.Byte();
        }
        d.font = r.Wide();
    }
    for (int i = 0; i < count; ++i) {
        // Each control starts on a 4-byte boundary, while the strings before it may end on any
        // even offset.
        r.AlignDword();
        Control c;
        // The extended format puts the extended style first and the old one puts it second, as in
        // the header.
        if (d.extended) {
            r.Dword();  // help id
            c.exStyle = r.Dword();
            c.style = r.Dword();
        } else {
            c.style = r.Dword();
            c.exStyle = r.Dword();
        }
        c.x = int16_t(r.Word());
        c.y = int16_t(r.Word());
        c.w = int16_t(r.Word());
        c.h = int16_t(r.Word());
        // The id has 32 bits in the extended format and 16 in the old one. Sign extension turns
        // 0xFFFFFFFF and 0xFFFF alike into -1, the id the tables use for controls without one of
        // their own.
        c.id = d.extended ? int(int32_t(r.Dword())) : int(int16_t(r.Word()));
        c.cls = ClassName(r.WideOrOrdinal());
        c.text = r.WideOrOrdinal();
        r.pos += r.Word();  // creation data
        d.controls.push_back(c);
    }
    return d;
}

// The style bits that the expected controls have in common; the tables add the rest.
constexpr DWORD CV = WS_CHILD | WS_VISIBLE;

void ExpectControls(const Dialog& d, const std::vector<Control>& want) {
    // Ends the helper when the counts differ, so that the loop can't index past the end of the
    // shorter list.
    ASSERT_EQ(d.controls.size(), want.size());
    // Compares by position, as the order in the template is also the tab order and the stacking
    // order. The trace counts from 1, because an id of -1 doesn't tell which control failed.
    for (size_t i = 0; i < want.size(); ++i) {
        const Control& got = d.controls[i];
        const Control& w = want[i];
        SCOPED_TRACE("control #" + std::to_string(i + 1) + " id " + std::to_string(w.id));
        EXPECT_EQ(got.id, w.id);
        EXPECT_EQ(got.cls, w.cls);
        EXPECT_EQ(got.text, w.text);
        EXPECT_EQ(got.x, w.x);
        EXPECT_EQ(got.y, w.y);
        EXPECT_EQ(got.w, w.w);
        EXPECT_EQ(got.h, w.h);
        EXPECT_EQ(got.style, w.style) << std::hex << got.style << " != " << w.style;
        EXPECT_EQ(got.exStyle, w.exStyle) << std::hex << got.exStyle << " != " << w.exStyle;
    }
}

TEST(Resources, DialogHeaders) {
    struct Want {
        int id;
        bool extended;
        DWORD style, exStyle;
        int x, y, w, h, menu;
        const char* caption;
        const char* font;
        // For the old-format input box, weight and charset are the zeros that LoadDialog leaves,
        // not values from the template.
        int points, weight, charset;
    };
    const Want wants[] = {
        {IDD_MAIN, true, 0x00CA08C0, WS_EX_CONTROLPARENT, 0, 0, 412, 185, IDR_MAIN_MENU,
         "Quillox Art Editor", "MS Sans Serif", 8, 0, DEFAULT_CHARSET},
        {IDD_BITMAP_IMPORT, true, 0x80C800C0, 0, 0, 0, 297, 190, 0, "Bitmap Importing Options",
         "MS Sans Serif", 8, 0, DEFAULT_CHARSET},
        {IDD_ABOUT, true, 0x80C80848, 0, 3, 1, 255, 73, 0, "About Quillox Art Editor",
         "MS Shell Dlg", 10, 400, DEFAULT_CHARSET},
        {IDD_INPUT, false, 0x80C800C0, 0, 0, 0, 237, 74, 0, "Quillox Art Editor", "MS Sans Serif",
         8, 0, 0},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE("dialog " + std::to_string(w.id));
        Dialog d = LoadDialog(w.id);
        EXPECT_EQ(d.extended, w.extended);
        EXPECT_EQ(d.style, w.style) << std::hex << d.style;
        EXPECT_EQ(d.exStyle, w.exStyle) << std::hex << d.exStyle;
        EXPECT_EQ(d.x, w.x);
        EXPECT_EQ(d.y, w.y);
        EXPECT_EQ(d.w, w.w);
        EXPECT_EQ(d.h, w.h);
        EXPECT_EQ(d.menu, w.menu);
        EXPECT_EQ(d.caption, w.caption);
        EXPECT_EQ(d.font, w.font);
        EXPECT_EQ(d.points, w.points);
        EXPECT_EQ(d.weight, w.weight);
        EXPECT_EQ(d.italic, 0);
        EXPECT_EQ(d.charset, w.charset);
    }
}

TEST(Resources, MainWindowControls) {
    const DWORD PB = CV | BS_PUSHBUTTON, GB = CV | BS_GROUPBOX;
    // The zoom buttons spell out the flat and centring bits on top of the plain push button.
    // Styles are compared as whole numbers, so one additional or absent bit fails.
    const DWORD ZOOM = PB | BS_FLAT | BS_CENTER | BS_VCENTER;
    const DWORD FRAME = CV | SS_SUNKEN | SS_BLACKFRAME, LIST = CV | LBS_NOTIFY | WS_VSCROLL;
    // Listed in the order of the template, not by place on the window, so a control moved within
    // the resource script has to move here too.
    std::vector<Control> want = {
        {IDC_IMPORT_PIXELS, "Button", "Import Pixels", 347, 116, 54, 12, PB, 0},
        {IDC_CLR, "Button", "Clr", 309, 30, 20, 10, PB, 0},
        {IDC_IMPORT_BITMAP, "Button", "Import bitmap", 347, 90, 54, 12, PB, 0},
        {IDC_SAVE_ART, "Button", "Save changes to current art", 139, 148, 97, 15, PB, 0},
        {IDC_PREVIEW, "Static", "", 352, 15, 43, 55, FRAME, 0},
        {IDC_CANVAS, "Static", "", 139, 15, 166, 129, FRAME, 0},
        {IDC_FRAME_HELP, "Button", "What's This?", 69, 148, 54, 15, PB, 0},
        {IDC_GROUP_HELP, "Button", "What's This?", 11, 148, 54, 15, PB, 0},
        {IDC_FRAME_LIST, "ListBox", "", 69, 15, 54, 135, LIST, WS_EX_CLIENTEDGE},
        {IDC_GROUP_LIST, "ListBox", "", 11, 15, 54, 135, LIST, WS_EX_CLIENTEDGE},
        {-1, "Button", "Pointer List", 5, 5, 123, 163, GB, 0},
        {-1, "Button", "Art Preview", 347, 5, 54, 70, GB, 0},
        {-1, "Button", "Misc", 341, 79, 65, 89, GB, 0},
        {IDC_IMPORT_SC, "Button", "Import art from rom via .SC file", 347, 142, 54, 19,
         PB | BS_MULTILINE, 0},
        {IDC_EXPORT_PIXELS, "Button", "Export Pixels", 347, 129, 54, 12, PB, 0},
        {IDC_EXPORT_BITMAP, "Button", "Export bitmap", 347, 103, 54, 12, PB, 0},
        {-1, "Button", "Art Editor", 134, 5, 202, 163, GB, 0},
        {IDC_ZOOM_OUT, "Button", "-", 309, 19, 9, 9, ZOOM, 0},
        {IDC_ZOOM_IN, "Button", "+", 320, 19, 9, 9, ZOOM, 0},
    };
    // Sixteen colour boxes in two columns and eight rows, each 10 units apart, with ids that run
    // on from IDC_COLOR_BOX0. Box 5 is in column 1 and row 2, at x = 319 and y = 62.
    for (int i = 0; i < 16; ++i) {
        want.push_back({IDC_COLOR_BOX0 + i, "Static", "", 309 + 10 * (i % 2), 42 + 10 * (i / 2), 10,
                        10, CV | SS_NOTIFY | SS_BLACKFRAME, WS_EX_STATICEDGE});
    }
    want.push_back(
        {IDC_CUR_COLOR, "Static", "", 309, 124, 20, 19, CV | SS_BLACKFRAME, WS_EX_STATICEDGE});
    want.push_back(
        {IDC_DRAW_TRANS, "Button", "Draw with Trans.", 239, 148, 90, 14, PB | WS_TABSTOP, 0});
    ExpectControls(LoadDialog(IDD_MAIN), want);
}

TEST(Resources, SmallDialogControls) {
    // Here the push buttons are tab stops, unlike those of the main window, so PB isn't the same
    // value in the two tests.
    const DWORD PB = CV | BS_PUSHBUTTON | WS_TABSTOP, GB = CV | BS_GROUPBOX;
    const DWORD CHECK = CV | BS_AUTOCHECKBOX | WS_TABSTOP;
    {
        SCOPED_TRACE("bitmap import");
        ExpectControls(
            LoadDialog(IDD_BITMAP_IMPORT),
            {
                {IDC_BI_FILENAME, "Edit", "", 7, 169, 230, 14,
                 CV | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_DISABLED, 0},
                {IDC_BI_BROWSE, "Button", "Browse", 242, 169, 48, 14, PB, 0},
                {IDC_BI_IMPORT_PALETTE, "Button", "Import Palette", 221, 23, 59, 10, CHECK, 0},
                {-1, "Button", "Portion Selector", 7, 7, 203, 159, GB, 0},
                {IDC_BI_VIEW, "Static", "", 11, 17, 183, 134, CV | SS_SUNKEN | SS_BLACKFRAME, 0},
                {-1, "Button", "Options", 212, 7, 78, 71, GB, 0},
                {IDC_BI_RECOMMEND, "Button", "Recommendations", 216, 60, 69, 13, PB, 0},
                {IDC_BI_IMPORT_PORTION, "Button", "Import Portion", 221, 41, 59, 10, CHECK, 0},
                {-1, "Static", "#101", 239, 107, 0, 0, CV | SS_ICON | WS_BORDER, 0},
                {IDC_BI_SCROLL_LEFT, "Button", "<", 11, 152, 89, 10, PB, 0},
                {IDC_BI_SCROLL_RIGHT, "Button", ">", 103, 152, 90, 10, PB, 0},
                {IDC_BI_SCROLL_UP, "Button", "/\\", 196, 46, 10, 55, PB, 0},
                {IDC_BI_SCROLL_DOWN, "Button", "\\/", 196, 104, 10, 57, PB | BS_CENTER | BS_VCENTER,
                 0},
                {IDOK, "Button", "OK", 219, 148, 65, 15, PB, 0},
                {IDC_BI_ZOOM_IN, "Button", "+", 196, 16, 10, 12, PB, 0},
                {IDC_BI_ZOOM_OUT, "Button", "-", 196, 32, 10, 12, PB, 0},
            });
    }
    {
        SCOPED_TRACE("about");
        Dialog d = LoadDialog(IDD_ABOUT);
        // The checks below index the controls directly, so a wrong count must end the test first.
        // Only chosen fields are compared, and the wording of the credits stays free apart from
        // its line break.
        ASSERT_EQ(d.controls.size(), 5u);
        EXPECT_EQ(d.controls[0].text, "#101");
        EXPECT_EQ(d.controls[0].style, CV | SS_ICON);
        EXPECT_EQ(d.controls[0].exStyle, DWORD(WS_EX_CLIENTEDGE));
        EXPECT_EQ(d.controls[1].id, IDOK);
        EXPECT_EQ(d.controls[1].text, "OK");
        EXPECT_EQ(d.controls[2].text, "Quillox Art Editor");
        EXPECT_EQ(d.controls[2].exStyle, DWORD(WS_EX_STATICEDGE));
        EXPECT_EQ(d.controls[3].text, "Version 3.00");
        EXPECT_EQ(d.controls[4].style, CV | SS_CENTER | WS_GROUP);
        EXPECT_NE(d.controls[4].text.find('\n'), std::string::npos) << "two-line credits";
    }
    {
        SCOPED_TRACE("input box");
        ExpectControls(
            LoadDialog(IDD_INPUT),
            {
                {IDOK, "Button", "OK", 188, 7, 42, 14, CV | BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
                {IDCANCEL, "Button", "Cancel", 188, 24, 42, 14, PB, 0},
                {IDC_INPUT_EDIT, "Edit", "", 7, 53, 223, 14,
                 CV | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
                {IDC_INPUT_PROMPT, "Static", "Static", 7, 7, 170, 32, CV | SS_LEFT | WS_GROUP, 0},
            });
    }
}

// Gives the caption with its key hint and any tab in front of it. The buffer starts out zeroed, so
// a failed call gives an empty string.
std::string MenuText(HMENU menu, int pos) {
    char text[256] = {};
    GetMenuStringA(menu, pos, text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST(Resources, MenuCaptionsAndOrder) {
    HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAIN_MENU));
    ASSERT_NE(bar, nullptr);
    struct Item {
        // The value also selects the checks: a separator has no caption or id to compare, and a
        // submenu has a caption but no command id.
        int id;  // 0: separator, -1: submenu
        const char* caption;
        // Compared with the state in the resource as loaded, before any window has enabled or
        // disabled an item.
        bool grayed = false;  // nothing to undo or redo yet
    };
    struct Popup {
        const char* name;
        std::vector<Item> items;
    };
    const std::vector<Popup> want = {
        {"File",
         {{IDM_OPEN, "Open Quillox Rom       Ctrl+O"},
          {0, ""},
          {IDM_EXIT, "Exit                               Alt+F4"}}},
        {"Edit",
         {{IDM_UNDO, "Undo             Ctrl+Z", true},
          {IDM_REDO, "Redo              Ctrl+Y", true},
          {0, ""},
          {IDM_COPY, "Copy              Ctrl+C"},
          {IDM_PASTE, "Paste              Ctrl+V"}}},
        {"View",
         {{IDC_ZOOM_IN, "Magnify Art           Alt+M"},
          {IDC_ZOOM_OUT, "Demagnify Art       Alt+D"},
          {0, ""},
          {IDM_GRID, "Grid-Lines              Alt+G"},
          {0, ""},
          {IDM_ONION_SKIN, "Onion skin"},
          {IDM_PLAY_FRAMES, "Play frames..."}}},
        {"Tools",
         {{IDM_TOOL_PENCIL, "Pencil\tB"},
          {IDM_TOOL_FILL, "Fill\tG"},
          {IDM_TOOL_LINE, "Line\tL"},
          {IDM_TOOL_RECT, "Rectangle\tU"},
          {IDM_TOOL_PICK, "Pick\tI"}}},
        {"Art",
         {{IDC_SAVE_ART, "Save current art                                                 Alt+S"},
          {0, ""},
          {IDC_EXPORT_BITMAP,
           "Export art as bitmap                                           Alt+B"},
          {IDC_EXPORT_PIXELS, "Export art as uncompressed pixel data              Alt+P"},
          {0, ""},
          {IDC_IMPORT_BITMAP, "Import section of bitmap                                  Shift+B"},
          {IDC_IMPORT_PIXELS, "Import uncompressed pixel data                      Shift+P"},
          {0, ""},
          {IDM_IMPORT_SC, "Import art from rom mapping it with .SC file       Alt+R"},
          {0, ""},
          {IDM_EXPORT_PALETTE, "Export palette..."},
          {IDM_IMPORT_PALETTE, "Import palette..."},
          {0, ""},
          {IDM_FLIP_H, "Flip horizontally\tShift+H"},
          {IDM_FLIP_V, "Flip vertically\tShift+V"},
          {0, ""},
          {-1, "Shift art one pixel..."}}},
        {"Help", {{IDM_ABOUT, "About Quillox Art Editor..."}}},
    };
    // The entries of the submenu that ends the Art menu. Its parent item is checked with the other
    // items, its content separately at the end.
    const std::vector<Item> shift = {{IDM_SHIFT_UP, "Up            Shift+U"},
                                     {IDM_SHIFT_DOWN, "Down       Shift+D"},
                                     {IDM_SHIFT_LEFT, "Left          Shift+L"},
                                     {IDM_SHIFT_RIGHT, "Right        Shift+R"}};
    // An ASSERT here leaves only the lambda, so a menu of the wrong length is reported and the
    // next one is still checked.
    auto expectItems = [](HMENU menu, const std::vector<Item>& items) {
        ASSERT_EQ(GetMenuItemCount(menu), int(items.size()));
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(items[i].caption);
            UINT state = GetMenuState(menu, i, MF_BYPOSITION);
            if (items[i].id == 0) {
                EXPECT_TRUE(state & MF_SEPARATOR);
                continue;
            }
            // For a submenu the high byte of the state holds its item count. The three flags lie
            // in the low byte, so the mask keeps that count out of the comparison.
            EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED | MF_CHECKED),
                      items[i].grayed ? UINT(MF_GRAYED) : 0u);
            EXPECT_EQ(MenuText(menu, i), items[i].caption);
            if (items[i].id > 0) {
                EXPECT_EQ(int(GetMenuItemID(menu, i)), items[i].id);
            }
        }
    };
    ASSERT_EQ(GetMenuItemCount(bar), int(want.size()));
    for (size_t p = 0; p < want.size(); ++p) {
        EXPECT_EQ(MenuText(bar, p), want[p].name);
        expectItems(GetSubMenu(bar, p), want[p].items);
    }
    // Art is the fifth menu, index 4 in the list above, and its last item opens the shift submenu.
    HMENU art = GetSubMenu(bar, 4);
    expectItems(GetSubMenu(art, GetMenuItemCount(art) - 1), shift);
    // The menu was never attached to a window, so nothing else frees it. Its submenus go with it.
    DestroyMenu(bar);
}

TEST(Resources, AcceleratorTableExactly) {
    HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL));
    ASSERT_NE(accel, nullptr);
    // fVirt is compared as a whole, so FNOINVERT belongs in each combination, as does FVIRTKEY,
    // which makes the key a virtual key code instead of a character.
    const BYTE ALT = FVIRTKEY | FALT | FNOINVERT, CTRL = FVIRTKEY | FCONTROL | FNOINVERT,
               SHIFT = FVIRTKEY | FSHIFT | FNOINVERT, PLAIN = FVIRTKEY | FNOINVERT;
    // Exit sits on Alt+F5; there is no key for IDC_IMPORT_PIXELS or IDM_IMPORT_SC.
    // Redo has two keys.
    const ACCEL want[] = {
        {ALT, 'D', IDC_ZOOM_OUT},      {ALT, 'B', IDC_EXPORT_BITMAP},
        {ALT, 'P', IDC_EXPORT_PIXELS}, {ALT, VK_F5, IDM_EXIT},
        {CTRL, 'O', IDM_OPEN},         {ALT, 'G', IDM_GRID},
        {ALT, 'S', IDC_SAVE_ART},      {SHIFT, 'B', IDC_IMPORT_BITMAP},
        {ALT, 'M', IDC_ZOOM_IN},       {SHIFT, 'D', IDM_SHIFT_DOWN},
        {SHIFT, 'L', IDM_SHIFT_LEFT},  {SHIFT, 'R', IDM_SHIFT_RIGHT},
        {SHIFT, 'U', IDM_SHIFT_UP},    {CTRL, 'Z', IDM_UNDO},
        {CTRL, 'Y', IDM_REDO},         {CTRL | FSHIFT, 'Z', IDM_REDO},
        {CTRL, 'C', IDM_COPY},         {CTRL, 'V', IDM_PASTE},
        {PLAIN, 'B', IDM_TOOL_PENCIL}, {PLAIN, 'G', IDM_TOOL_FILL},
        {PLAIN, 'L', IDM_TOOL_LINE},   {PLAIN, 'U', IDM_TOOL_RECT},
        {PLAIN, 'I', IDM_TOOL_PICK},   {PLAIN, VK_ESCAPE, IDM_TOOL_CANCEL},
        {SHIFT, 'H', IDM_FLIP_H},      {SHIFT, 'V', IDM_FLIP_V},
    };
    const int n = sizeof want / sizeof want[0];
    // With no buffer the call returns the number of entries. This has to equal n before the copy,
    // or additional entries would go unnoticed.
    ASSERT_EQ(CopyAcceleratorTableA(accel, nullptr, 0), n);
    ACCEL got[n];
    CopyAcceleratorTableA(accel, got, n);
    // Entries are compared by position, so reordering the table in the resource script fails even
    // though the keys would act the same.
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(got[i].fVirt & ~0x80, want[i].fVirt);  // 0x80 marks the last entry
        EXPECT_EQ(got[i].key, want[i].key);
        EXPECT_EQ(got[i].cmd, want[i].cmd);
    }
}

TEST(Resources, IconHasSixteenColourImagesOfBothSizes) {
    HMODULE self = GetModuleHandleA(nullptr);
    HRSRC res = FindResourceA(self, MAKEINTRESOURCEA(IDI_QUILLOX), MAKEINTRESOURCEA(14));
    ASSERT_NE(res, nullptr);  // RT_GROUP_ICON
    // Reads the icon directory: a reserved word, the type, the number of images, then a 14-byte
    // record for each image.
    Reader r{static_cast<const uint8_t*>(LockResource(LoadResource(self, res)))};
    r.Word();
    EXPECT_EQ(r.Word(), 1);  // icons
    ASSERT_EQ(r.Word(), 2);
    // The two images may come in either order. The sum 48 and the product 512 together allow only
    // 16 and 32.
    int sizes[2];
    for (int& size : sizes) {
        size = r.Byte();
        EXPECT_EQ(r.Byte(), size);
        EXPECT_EQ(r.Byte(), 16);  // colours
        // A reserved byte and the colour planes are passed over before the bit depth; the data
        // size and image number follow after it.
        r.Byte();
        r.Word();
        EXPECT_EQ(r.Word(), 4);  // bits per pixel
        r.Dword();
        r.Word();
    }
    EXPECT_EQ(sizes[0] + sizes[1], 16 + 32);
    EXPECT_EQ(sizes[0] * sizes[1], 16 * 32);
    for (int size : {16, 32}) {
        // Loaded without LR_SHARED, so each icon belongs to the test and has to be destroyed.
        HICON icon = static_cast<HICON>(
            LoadImageA(self, MAKEINTRESOURCEA(IDI_QUILLOX), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << size;
        DestroyIcon(icon);
    }
}

std::string VersionString(const std::vector<char>& info, const char* name) {
    char* value = nullptr;
    UINT len = 0;
    // The block name is made of the language 0409 and the code page 04B0 in hexadecimal, the same
    // pair that VersionBlock expects in the translation entry.
    std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &len))
        return "<missing>";
    // The value points into info; the copy lets the result outlive that buffer.
    return std::string(value);
}

TEST(Resources, VersionBlock) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    DWORD size = GetFileVersionInfoSizeA(self, nullptr);
    // A size of 0 means that the executable has no version resource, and there would be nothing to
    // query.
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(self, 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
    // The high word is the major number and the low word the minor one, so 0x00030000 is 3.0. The
    // LS half holds the last two parts, both 0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00030000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00030000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileFlags, DWORD(VS_FF_SPECIALBUILD));
    EXPECT_EQ(fixed->dwFileOS, DWORD(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &len));
    // The length is in bytes: one language and code page pair takes two words, so both reads below
    // stay inside the value.
    ASSERT_GE(len, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04B0);

    EXPECT_EQ(VersionString(info, "FileDescription"), "Quillox Art Editor");
    EXPECT_EQ(VersionString(info, "ProductName"), "Quillox Art Editor");
    EXPECT_EQ(VersionString(info, "FileVersion"), "3.00");
    EXPECT_EQ(VersionString(info, "ProductVersion"), "3.00");
    EXPECT_EQ(VersionString(info, "OriginalFilename"), "quillox-art-editor.exe");
    // The wording of these strings is left open; they only have to be there and not be empty.
    for (const char* name : {"Comments", "SpecialBuild", "InternalName"}) {
        std::string v = VersionString(info, name);
        EXPECT_NE(v, "<missing>") << name;
        EXPECT_FALSE(v.empty()) << name;
    }
}

// The manifest makes UTF-8 the process code page, so a file name outside
// any legacy code page survives the A functions and stdio.
TEST(Resources, ManifestMakesUtf8TheCodePage) {
    EXPECT_EQ(GetACP(), UINT(CP_UTF8));

    char tmp[MAX_PATH] = {};
    GetTempPathA(sizeof tmp, tmp);
    // The three characters take two, three and three bytes in UTF-8. They are written as escapes
    // so that the encoding of the source doesn't matter.
    const std::string name = "quillox-\xC3\xBC\xE2\x82\xAC\xE6\x97\xA5.bin";  // ü € 日
    const std::string path = std::string(tmp) + name;
    // Created through stdio with the narrow name and looked up below with the wide one. If the
    // narrow name were read in another code page, the lookup would miss the file.
    FILE* f = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);

    wchar_t wide[MAX_PATH] = {};
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide, MAX_PATH);
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(wide, &found);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FindClose(h);
    // The search result holds the name without its directory, so only the name is compared.
    EXPECT_STREQ(found.cFileName, L"quillox-\u00FC\u20AC\u65E5.bin");
    DeleteFileW(wide);
}

}  // namespace

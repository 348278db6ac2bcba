// The tools through the window: pencil, fill, line, rectangle, pick, flip, clear.
#include "ui/main_tools.h"

#include <cstring>

#include "edit/onion_skin.h"
#include "gfx/art-buf.h"
#include "res/resource.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"
#include "rom/quillox_pointer.h"
#include "ui/canvas_state.h"
#include "ui/canvas_view.h"
#include "ui/dlg_common.h"
#include "ui/main_edit.h"
#include "ui/main_state.h"
#include "ui/main_status.h"

// Turns presses, drags and releases into edits of fbuf for the tools other than the pencil, whose
// presses ToolPress hands back to its caller. Fill and Pick finish on the press. A line or box
// lives only in drag while dragging is true: ToolDrag updates it, ComposeCanvasExtras draws it
// over showbuf, and ToolRelease alone puts it into fbuf. The onion skin has its own buffer,
// redrawn when its key no longer matches.
Tool currentTool = Tool::kPencil;
bool onionSkin = false;

namespace {

struct ToolRow {
    Tool tool;
    int id;
    const char* name;
};

constexpr ToolRow kTools[] = {
    {Tool::kPencil, IDM_TOOL_PENCIL, "Pencil"}, {Tool::kFill, IDM_TOOL_FILL, "Fill"},
    {Tool::kLine, IDM_TOOL_LINE, "Line"},       {Tool::kRect, IDM_TOOL_RECT, "Rectangle"},
    {Tool::kPick, IDM_TOOL_PICK, "Pick"},
};

const ToolRow& RowOf(Tool tool) {
    for (const ToolRow& row : kTools) {
        if (row.tool == tool) return row;
    }
    // A tool without a row gets the pencil's, so callers need no null check.
    return kTools[0];
}

// The line or box being dragged; shown over the view until the release.
bool dragging = false;
ArtShape drag;

bool ShiftHeld(WPARAM keys) {
    return (keys & MK_SHIFT) != 0 || GetKeyState(VK_SHIFT) < 0;
}

// What a release with these keys would draw.
ArtShape ShapeFor(ArtPoint from, ArtPoint to, WPARAM keys) {
    // Every tool but Line gives a box here. The start point is kept as it is; Shift moves only a
    // line's end.
    if (currentTool == Tool::kLine) {
        return {ShapeKind::kLine, from, ShiftHeld(keys) ? SnapTo45(from, to) : to};
    }
    return {ShiftHeld(keys) ? ShapeKind::kFilledBox : ShapeKind::kBox, from, to};
}

void AddShape(HWND hDlg, const ArtShape& shape, HRGN changed) {
    AddCanvasArt(hDlg, ShapeBounds(shape), changed);
}

void Repaint(HWND hDlg, HRGN changed) {
    RECT box;
    // An empty region asks for no repaint.
    if (GetRgnBox(changed, &box) != NULLREGION) {
        RedrawWindow(hDlg, nullptr, changed, RDW_INVALIDATE | RDW_NOCHILDREN);
    }
}

void Choose(HWND hDlg, Tool tool) {
    // ShapeFor goes by currentTool, so a line still being dragged would turn into a box after a
    // switch to Rectangle.
    if (dragging) CancelToolCmd(hDlg);
    currentTool = tool;
    SetToolName(hDlg, ToolName());
}

// A click of Fill: the area, or with Shift every pixel of its colour.
void FillAt(HWND hDlg, ArtPoint at, WPARAM keys) {
    const bool all = ShiftHeld(keys);
    bool changed = false;
    // The edit sets changed by reference; a fill that altered nothing skips the repaint below.
    RunEdit(hDlg, [&] {
        changed = all ? ReplaceColor(fbuf, artMag, at, InkColor())
                      : FillArea(fbuf, artMag, at, InkColor());
        return true;
    });
    if (changed) InvalidateArt(hDlg);
}

void PickAt(HWND hDlg, ArtPoint at) {
    const int32_t color = ArtPixelColor(fbuf, artMag, at);
    // A negative value means no colour to pick, and the selected slot stays.
    if (color < 0) return;
    SelectSlot(hDlg, GetColorPalette(palettes[pl1Sel], uint32_t(color)));
}

// The previous frame drawn as the editor would draw it, kept while the
// frame, its position in the ROM, the magnification and the palette stay.
struct OnionKey {
    // No selected frame has group or row -1, so a fresh key matches nothing.
    int32_t group = -1, row = -1, offset = 0, mag = 0;
    int16_t colors[16] = {};
};

FrameBuffer onionbuf;
OnionKey onionKey;
art onionArt;

bool SameKey(const OnionKey& a, const OnionKey& b) {
    return a.group == b.group && a.row == b.row && a.offset == b.offset && a.mag == b.mag &&
           std::memcmp(a.colors, b.colors, sizeof a.colors) == 0;
}

// False for the first row, which has no frame before it.
bool PreviousFrame() {
    // Keeps the index below inside the table: row 5 reads entries[4].
    if (pl2Sel <= 0 || pl2Sel >= kMaxTableEntries) return false;
    OnionKey key;
    key.group = pl1Sel;
    key.row = pl2Sel;
    key.offset = pointers[pl1Sel].entries[pl2Sel - 1];
    key.mag = artMag;
    std::memcpy(key.colors, palettes[pl1Sel].colors, sizeof key.colors);
    // An entry of 0 is taken as no frame, so nothing is overlaid.
    if (key.offset == 0) return false;
    if (onionbuf.data && SameKey(key, onionKey)) return true;
    if (!onionbuf.data) onionbuf.Init(fbuf.width, fbuf.height);
    InitArt(onionArt, key.offset);
    ArtToBuf(onionArt, palettes[pl1Sel], onionbuf, artMag);
    // Set only after the drawing, so the key describes what onionbuf holds.
    onionKey = key;
    return true;
}

}  // namespace

void InitTools(HWND hDlg) {
    // Cleared before Choose, which would otherwise cancel the old drag and repaint for it.
    dragging = false;
    onionSkin = false;
    ForgetOnion();
    Choose(hDlg, Tool::kPencil);
}

const char* ToolName() {
    return RowOf(currentTool).name;
}

bool ToolPress(HWND hDlg, WPARAM keys) {
    if (currentTool == Tool::kPencil) return false;
    const CanvasSpot spot = CursorSpot(hDlg);
    if (!spot.inside) {
        // The press is used up although it hit no pixel; clearing mousedown keeps it from counting
        // as a held stroke.
        mousedown = 0;
        return true;
    }
    if (currentTool == Tool::kFill || currentTool == Tool::kPick) {
        mousedown = 0;
        if (currentTool == Tool::kFill) FillAt(hDlg, spot.art, keys);
        if (currentTool == Tool::kPick) PickAt(hDlg, spot.art);
        return true;
    }
    dragging = true;
    // Both ends start on the pressed pixel, so a release without a move still has a shape to draw.
    drag = ShapeFor(spot.art, spot.art, keys);
    HRGN changed = CreateRectRgn(0, 0, 0, 0);
    AddShape(hDlg, drag, changed);
    Repaint(hDlg, changed);
    DeleteObject(changed);
    return true;
}

void ToolDrag(HWND hDlg, const CanvasSpot& spot, WPARAM keys, HRGN changed) {
    if (!dragging) return;
    const ArtShape moved = ShapeFor(drag.from, spot.art, keys);
    // Moves within the same art pixel add nothing to the region.
    if (moved.kind == drag.kind && moved.to == drag.to) return;
    // The old bounds go in before drag is replaced, the new ones after. When a box shrinks from
    // (2,2)-(9,9) to (2,2)-(5,5), the abandoned edges must be repainted too.
    AddShape(hDlg, drag, changed);
    drag = moved;
    AddShape(hDlg, drag, changed);
}

void ToolRelease(HWND hDlg, WPARAM keys) {
    if (!dragging) return;
    // From here on ComposeCanvasExtras no longer overlays the shape; fbuf takes it over.
    dragging = false;
    // The end comes from the last drag, not from the cursor, but Shift is read again: pressed by
    // now, it fills a box. A line already snapped keeps its snapped end even if Shift was let go.
    const ArtShape shape = ShapeFor(drag.from, drag.to, keys);
    RunEdit(hDlg, [&] {
        DrawShape(fbuf, artMag, {0, 0}, shape, InkColor());
        return true;
    });
    HRGN changed = CreateRectRgn(0, 0, 0, 0);
    AddShape(hDlg, drag, changed);
    Repaint(hDlg, changed);
    DeleteObject(changed);
    InvalidateDlgItem(hDlg, IDC_PREVIEW);
}

// Leaves fbuf alone and only adds the shape's place to the caller's region; the caller repaints.
void DropDrag(HWND hDlg, HRGN changed) {
    if (!dragging) return;
    dragging = false;
    AddShape(hDlg, drag, changed);
}

void PickAtCursor(HWND hDlg) {
    const CanvasSpot spot = CursorSpot(hDlg);
    if (spot.inside) PickAt(hDlg, spot.art);
}

void ComposeCanvasExtras(PixelRect part) {
    // onionbuf holds the whole frame magnified, so the view's corner is scaled to match: viewx 10
    // at artMag 4 gives left 40.
    const int64_t left = int64_t{viewx} * artMag, top = int64_t{viewy} * artMag;
    if (onionSkin && PreviousFrame()) OverlayOnion(showbuf, part, onionbuf, left, top);
    // Drawn after the onion skin, so the shape lies on top. The view's corner is passed as origin
    // because showbuf starts there, while ToolRelease passes {0, 0} for the whole picture.
    if (dragging) DrawShape(showbuf, artMag, {viewx, viewy}, drag, InkColor(), grid);
}

void ForgetOnion() {
    // The key holds the frame's offset but not its bytes, so art rewritten at the same offset is
    // drawn anew only after this.
    onionKey = OnionKey();
}

bool KeyForMainWindow(HWND hMain, const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return true;
    const bool typed = (msg.wParam >= 'A' && msg.wParam <= 'Z') || msg.wParam == VK_ESCAPE;
    // Only plain letters and Escape are held back below; Ctrl and Alt combinations and other keys
    // pass.
    if (!typed || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return true;
    if (!IsWindowEnabled(hMain)) return false;
    if (msg.hwnd != hMain && !IsChild(hMain, msg.hwnd)) return false;
    char kind[16] = "";
    GetClassNameA(msg.hwnd, kind, sizeof kind);
    // In an Edit control a letter is text being typed, so it must not choose a tool.
    return lstrcmpiA(kind, "Edit") != 0;
}

void PencilToolCmd(HWND hDlg) {
    Choose(hDlg, Tool::kPencil);
}
void FillToolCmd(HWND hDlg) {
    Choose(hDlg, Tool::kFill);
}
void LineToolCmd(HWND hDlg) {
    Choose(hDlg, Tool::kLine);
}
void RectToolCmd(HWND hDlg) {
    Choose(hDlg, Tool::kRect);
}
void PickToolCmd(HWND hDlg) {
    Choose(hDlg, Tool::kPick);
}

void CancelToolCmd(HWND hDlg) {
    if (!dragging) return;
    // Ends the held press along with the drag; fbuf was never touched, so there is nothing to
    // restore.
    mousedown = 0;
    HRGN changed = CreateRectRgn(0, 0, 0, 0);
    DropDrag(hDlg, changed);
    Repaint(hDlg, changed);
    DeleteObject(changed);
}

void FlipHorizontalCmd(HWND hDlg) {
    RunEdit(hDlg, [] {
        FlipArt(fbuf, artMag, true);
        return true;
    });
    InvalidateArt(hDlg);
}

void FlipVerticalCmd(HWND hDlg) {
    RunEdit(hDlg, [] {
        FlipArt(fbuf, artMag, false);
        return true;
    });
    InvalidateArt(hDlg);
}

void OnionSkinCmd(HWND hDlg) {
    onionSkin = !onionSkin;
    // The skin is only an overlay on the view, so no edit is run.
    InvalidateDlgItem(hDlg, IDC_CANVAS);
}

void ClearArtCmd(HWND hDlg) {
    RunEdit(hDlg, [] {
        fbuf.Clear();
        return true;
    });
    InvalidateArt(hDlg);
}

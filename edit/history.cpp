// The undo history's steps: taking the changed rectangle, keeping it in budget, undo and redo.
#include "edit/history.h"

#include <algorithm>
#include <utility>

#include "gfx/pixel_words.h"

namespace {

// Rounds up, so a block cut off by the buffer's edge still counts: width 10 at mag 4 gives (10 +
// 3) / 4 = 3 columns.
int32_t ArtColumns(const FrameBuffer& buf, int mag) {
    return (buf.width + mag - 1) / mag;
}

int32_t ArtRows(const FrameBuffer& buf, int mag) {
    return (buf.height + mag - 1) / mag;
}

// Counts capacity, not size, since that is what the vector holds in memory. SwapPixels works in
// place, so a step's count is the same when it moves between stacks and h.bytes needs no change
// there.
size_t StepBytes(const HistoryStep& step) {
    return sizeof(HistoryStep) + step.pixels.capacity() * sizeof(uint32_t);
}

// The colour word of art pixel (c, r): its block's top-left pixel. A block
// that starts outside the buffer reads as the transparent colour, which is
// what the buffer would hold there after the picture was captured and drawn.
uint32_t Sample(const FrameBuffer& buf, int mag, int64_t c, int64_t r) {
    const int64_t x = c * mag, y = r * mag;
    if (x < 0 || y < 0 || x >= buf.width || y >= buf.height) {
        return pixel_words::ColorWord(pcolor);
    }
    return pixel_words::Load(pixel_words::Row(buf, y) + 4 * x) & pixel_words::ColorMask();
}

// Art pixels (0, r) to (columns - 1, r) of buf into out; true when the
// buffer's row holds the transparent colour alone. Every block of the
// buffer's rows and columns of blocks starts inside it. Most rows of the
// editing buffer are such rows, which one look along the row tells sooner
// than a read of block after block.
bool SampleRow(const FrameBuffer& buf, int mag, int32_t r, int32_t columns, uint32_t* out) {
    const unsigned char* row = pixel_words::Row(buf, int64_t{r} * mag);
    const uint32_t transparent = pixel_words::ColorWord(pcolor);
    if (pixel_words::AllColor(row, buf.width, transparent)) {
        std::fill(out, out + columns, transparent);
        return true;
    }
    const uint32_t colors = pixel_words::ColorMask();
    for (int32_t c = 0; c < columns; ++c) {
        out[c] = pixel_words::Load(row + 4 * static_cast<size_t>(c) * mag) & colors;
    }
    return false;
}

void Snapshot(const FrameBuffer& buf, int mag, std::vector<uint32_t>& out,
              std::vector<char>& plain) {
    const int32_t columns = ArtColumns(buf, mag), rows = ArtRows(buf, mag);
    out.resize(static_cast<size_t>(columns) * rows);
    plain.resize(static_cast<size_t>(rows));
    for (int32_t r = 0; r < rows; ++r) {
        plain[r] = SampleRow(buf, mag, r, columns, out.data() + static_cast<size_t>(r) * columns);
    }
}

// Puts the step's art pixels into the picture, where the buffer shows them
// with the frame's art pixel (0, 0) at origin, and keeps the picture's. A
// row of blocks is filled along its first buffer row and copied down the
// others.
void SwapPixels(HistoryStep& step, FrameBuffer& buf, int mag, ArtOrigin origin) {
    if (buf.data == nullptr) return;
    const uint32_t transparent = pixel_words::ColorWord(pcolor);
    const uint32_t colors = pixel_words::ColorMask();
    const int64_t firstColumn = step.left + origin.x;
    // The step's columns whose blocks start inside the buffer.
    const int64_t from = std::clamp<int64_t>(-firstColumn, 0, step.columns);
    const int64_t to = std::clamp<int64_t>(ArtColumns(buf, mag) - firstColumn, from, step.columns);
    const int64_t firstX = (firstColumn + from) * mag;
    const int64_t width = std::min<int64_t>((to - from) * mag, buf.width - firstX);
    for (int32_t r = 0; r < step.rows; ++r) {
        uint32_t* held = step.pixels.data() + static_cast<size_t>(r) * step.columns;
        const int64_t row = step.top + origin.y + r;
        const int64_t y = row * mag;
        const int64_t height = row < 0 ? 0 : std::min<int64_t>(mag, buf.height - y);
        if (height <= 0 || to == from) {
            std::fill(held, held + step.columns, transparent);
            continue;
        }
        unsigned char* first = pixel_words::Row(buf, y) + 4 * firstX;
        for (int64_t c = from; c < to; ++c) {
            unsigned char* block = first + 4 * (c - from) * mag;
            const uint32_t now = pixel_words::Load(block) & colors;
            pixel_words::FillColor(block, std::min<int64_t>(mag, width - (c - from) * mag),
                                   held[c]);
            held[c] = now;
        }
        for (int64_t k = 1; k < height; ++k) {
            pixel_words::CopyColors(pixel_words::Row(buf, y + k) + 4 * firstX, first, width);
        }
        std::fill(held, held + from, transparent);
        std::fill(held + to, held + step.columns, transparent);
    }
}

void SwapPalette(HistoryStep& step, palette& pal) {
    for (int slot = 0; slot < 16; ++slot) {
        if (step.slots & (1u << slot)) std::swap(step.colors[slot], pal.colors[slot]);
    }
}

// The open step's picture at art pixel (x, y); transparent where it did
// not reach.
uint32_t OpenSample(const History& h, int64_t x, int64_t y) {
    const int64_t c = x + h.openOrigin.x, r = y + h.openOrigin.y;
    if (c < 0 || r < 0 || c >= h.openColumns || r >= h.openRows) {
        return pixel_words::ColorWord(pcolor);
    }
    return h.openPixels[static_cast<size_t>(r) * h.openColumns + static_cast<size_t>(c)];
}

struct ArtBox {
    int64_t left, top, right, bottom;  // inclusive; empty when right < left
};

// Where the picture now differs from the open step's when both cover the
// same art pixels, row by row: nowRow(r, out) gives row r of the picture now
// and whether it holds the transparent colour alone.
template <typename NowRow>
ArtBox ChangedBoxByRows(const History& h, NowRow nowRow) {
    const int32_t columns = h.openColumns;
    ArtBox box = {columns, h.openRows, -1, -1};
    std::vector<uint32_t> now(static_cast<size_t>(columns));
    for (int32_t r = 0; r < h.openRows; ++r) {
        if (nowRow(r, now.data()) && h.openPlain[r]) continue;
        const uint32_t* was = h.openPixels.data() + static_cast<size_t>(r) * columns;
        const auto first = std::mismatch(now.begin(), now.end(), was).first;
        if (first == now.end()) continue;
        int64_t last = columns - 1;
        while (now[static_cast<size_t>(last)] == was[last]) --last;
        box.left = std::min<int64_t>(box.left, first - now.begin());
        box.right = std::max(box.right, last);
        box.top = std::min<int64_t>(box.top, r);
        box.bottom = r;
    }
    // In the open step's coordinates, art pixel (0, 0) at its origin.
    return {box.left - h.openOrigin.x, box.top - h.openOrigin.y, box.right - h.openOrigin.x,
            box.bottom - h.openOrigin.y};
}

ArtBox ChangedBoxInPlace(const History& h, const FrameBuffer& buf, int mag) {
    return ChangedBoxByRows(
        h, [&](int32_t r, uint32_t* out) { return SampleRow(buf, mag, r, h.openColumns, out); });
}

// Row r of the open step's picture moved by (dx, dy) art pixels, as
// ShiftBuf moves the buffer's blocks; true when nothing but the
// transparent colour came into it.
bool ShiftedRow(const History& h, int64_t dx, int64_t dy, int32_t r, uint32_t* out) {
    const int64_t columns = h.openColumns;
    const uint32_t transparent = pixel_words::ColorWord(pcolor);
    const int64_t from = r - dy;
    const int64_t first = std::clamp<int64_t>(dx, 0, columns);
    const int64_t last = std::clamp<int64_t>(columns + dx, first, columns);
    if (from < 0 || from >= h.openRows || h.openPlain[from] || first == last) {
        std::fill(out, out + columns, transparent);
        return true;
    }
    const uint32_t* source = h.openPixels.data() + from * columns;
    std::fill(out, out + first, transparent);
    std::copy(source + (first - dx), source + (last - dx), out + first);
    std::fill(out + last, out + columns, transparent);
    return false;
}

// The same over what either picture covers, pixel by pixel.
ArtBox ChangedBoxMoved(const History& h, const FrameBuffer& buf, int mag, ArtOrigin origin) {
    const int64_t x0 = std::min(-h.openOrigin.x, -origin.x);
    const int64_t y0 = std::min(-h.openOrigin.y, -origin.y);
    const int64_t x1 = std::max(h.openColumns - h.openOrigin.x, ArtColumns(buf, mag) - origin.x);
    const int64_t y1 = std::max(h.openRows - h.openOrigin.y, ArtRows(buf, mag) - origin.y);
    ArtBox box = {x1, y1, x0 - 1, y0 - 1};
    for (int64_t y = y0; y < y1; ++y) {
        for (int64_t x = x0; x < x1; ++x) {
            if (Sample(buf, mag, x + origin.x, y + origin.y) == OpenSample(h, x, y)) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = y;
        }
    }
    return box;
}

// The open step's picture within box, for a step that puts it back;
// false when the box is empty.
bool TakeBox(const History& h, const ArtBox& box, HistoryStep& step) {
    if (box.right < box.left) return false;
    step.left = static_cast<int32_t>(box.left);
    step.top = static_cast<int32_t>(box.top);
    step.columns = static_cast<int32_t>(box.right - box.left + 1);
    step.rows = static_cast<int32_t>(box.bottom - box.top + 1);
    step.pixels.resize(static_cast<size_t>(step.columns) * step.rows);
    uint32_t* out = step.pixels.data();
    for (int64_t y = box.top; y <= box.bottom; ++y) {
        for (int64_t x = box.left; x <= box.right; ++x) *out++ = OpenSample(h, x, y);
    }
    return true;
}

// The rectangle of art pixels that differ from the open step's picture,
// over what either picture covers; false when none does.
bool ChangedRect(const History& h, const FrameBuffer& buf, int mag, ArtOrigin origin,
                 HistoryStep& step) {
    const bool inPlace = origin.x == h.openOrigin.x && origin.y == h.openOrigin.y &&
                         ArtColumns(buf, mag) == h.openColumns && ArtRows(buf, mag) == h.openRows;
    return TakeBox(
        h, inPlace ? ChangedBoxInPlace(h, buf, mag) : ChangedBoxMoved(h, buf, mag, origin), step);
}

void DropRedo(History& h) {
    for (const HistoryStep& step : h.redo) h.bytes -= StepBytes(step);
    h.redo.clear();
}

void Keep(History& h, HistoryStep&& step) {
    DropRedo(h);
    step.serial = h.nextSerial++;
    h.bytes += StepBytes(step);
    h.undo.push_back(std::move(step));
    size_t drop = 0;
    while (h.bytes > h.budget && drop < h.undo.size()) {
        const HistoryStep& oldest = h.undo[drop++];
        h.bytes -= StepBytes(oldest);
        if (oldest.picture) h.dropped = oldest.serial;
    }
    h.undo.erase(h.undo.begin(), h.undo.begin() + static_cast<std::ptrdiff_t>(drop));
}

// The colours the change altered go into the step too; a change of
// neither pixels nor colours is no step.
bool KeepChange(History& h, HistoryStep&& step, bool pixels, const palette& pal, bool picture) {
    for (int slot = 0; slot < 16; ++slot) {
        if (pal.colors[slot] == h.openColors[slot]) continue;
        step.slots |= static_cast<uint16_t>(1u << slot);
        step.colors[slot] = h.openColors[slot];
    }
    if (!pixels && step.slots == 0) return false;
    step.picture = picture;
    Keep(h, std::move(step));
    return true;
}

HistoryChange Take(std::vector<HistoryStep>& from, std::vector<HistoryStep>& to, FrameBuffer& buf,
                   int mag, ArtOrigin origin, palette& pal) {
    HistoryChange change;
    if (from.empty()) return change;
    HistoryStep step = std::move(from.back());
    from.pop_back();
    SwapPixels(step, buf, mag, origin);
    SwapPalette(step, pal);
    change.done = true;
    change.pixels = step.columns > 0;
    change.palette = step.slots != 0;
    to.push_back(std::move(step));
    return change;
}

// The name of the picture as the undo list leaves it.
uint64_t PictureNow(const History& h) {
    for (auto step = h.undo.rbegin(); step != h.undo.rend(); ++step) {
        if (step->picture) return step->serial;
    }
    return h.dropped;
}

}  // namespace

void BeginStep(History& h, const FrameBuffer& buf, int mag, ArtOrigin origin, const palette& pal) {
    if (h.open) EndStep(h, buf, mag, origin, pal);
    h.open = true;
    h.openMag = mag;
    h.openOrigin = origin;
    h.openColumns = ArtColumns(buf, mag);
    h.openRows = ArtRows(buf, mag);
    Snapshot(buf, mag, h.openPixels, h.openPlain);
    std::copy(pal.colors, pal.colors + 16, h.openColors);
}

bool EndStep(History& h, const FrameBuffer& buf, int mag, ArtOrigin origin, const palette& pal,
             bool picture) {
    if (!h.open) return false;
    h.open = false;
    // A block of one magnification is no art pixel of another.
    if (mag != h.openMag) return false;
    HistoryStep step;
    const bool pixels = ChangedRect(h, buf, mag, origin, step);
    return KeepChange(h, std::move(step), pixels, pal, picture);
}

bool EndShiftStep(History& h, int32_t dx, int32_t dy, const palette& pal) {
    if (!h.open) return false;
    h.open = false;
    HistoryStep step;
    const ArtBox box = ChangedBoxByRows(
        h, [&](int32_t r, uint32_t* out) { return ShiftedRow(h, dx, dy, r, out); });
    const bool pixels = TakeBox(h, box, step);
    return KeepChange(h, std::move(step), pixels, pal, true);
}

void CancelStep(History& h) {
    // Only the recording ends; edits already made to the picture stay and get no step of their
    // own.
    h.open = false;
}

HistoryChange Undo(History& h, FrameBuffer& buf, int mag, ArtOrigin origin, palette& pal) {
    if (h.open) EndStep(h, buf, mag, origin, pal);
    return Take(h.undo, h.redo, buf, mag, origin, pal);
}

HistoryChange Redo(History& h, FrameBuffer& buf, int mag, ArtOrigin origin, palette& pal) {
    if (h.open) EndStep(h, buf, mag, origin, pal);
    return Take(h.redo, h.undo, buf, mag, origin, pal);
}

bool CanUndo(const History& h) {
    // An open step counts even if it has changed nothing yet, so Undo may still find nothing to
    // do.
    return h.open || !h.undo.empty();
}

bool CanRedo(const History& h) {
    return !h.redo.empty();
}

void ClearHistory(History& h) {
    h.undo.clear();
    h.redo.clear();
    h.bytes = 0;
    h.open = false;
    h.savedAs = 0;
    h.dropped = 0;
}

bool HasUnsavedChanges(const History& h) {
    return PictureNow(h) != h.savedAs;
}

void MarkSaved(History& h) {
    h.savedAs = PictureNow(h);
}

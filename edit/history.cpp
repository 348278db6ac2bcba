#include "edit/history.h"

#include <algorithm>
#include <utility>

#include "gfx/pixel_words.h"

namespace {

int32_t ArtColumns(const FrameBuffer& buf, int mag) {
    return (buf.width + mag - 1) / mag;
}

int32_t ArtRows(const FrameBuffer& buf, int mag) {
    return (buf.height + mag - 1) / mag;
}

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

void Snapshot(const FrameBuffer& buf, int mag, std::vector<uint32_t>& out) {
    const int32_t columns = ArtColumns(buf, mag), rows = ArtRows(buf, mag);
    out.resize(static_cast<size_t>(columns) * rows);
    size_t i = 0;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) out[i++] = Sample(buf, mag, c, r);
    }
}

// Puts the step's art pixels into the picture and keeps the picture's. A
// row of blocks is filled along its first buffer row and copied down the
// others.
void SwapPixels(HistoryStep& step, FrameBuffer& buf, int mag) {
    if (buf.data == nullptr) return;
    const uint32_t transparent = pixel_words::ColorWord(pcolor);
    const uint32_t colors = pixel_words::ColorMask();
    const int64_t firstX = int64_t{step.left} * mag;
    // Blocks of the row that start inside the buffer.
    const int64_t shown =
        std::clamp<int64_t>((buf.width - firstX + mag - 1) / mag, 0, step.columns);
    const int64_t width = std::min<int64_t>(shown * mag, buf.width - firstX);
    for (int32_t r = 0; r < step.rows; ++r) {
        uint32_t* held = step.pixels.data() + static_cast<size_t>(r) * step.columns;
        const int64_t y = int64_t{step.top + r} * mag;
        const int64_t height = std::min<int64_t>(mag, buf.height - y);
        int64_t c = 0;
        if (height > 0) {
            unsigned char* first = pixel_words::Row(buf, y) + 4 * firstX;
            for (; c < shown; ++c) {
                unsigned char* block = first + 4 * c * mag;
                const uint32_t now = pixel_words::Load(block) & colors;
                pixel_words::FillColor(block, std::min<int64_t>(mag, width - c * mag), held[c]);
                held[c] = now;
            }
            for (int64_t k = 1; k < height; ++k) {
                pixel_words::CopyColors(pixel_words::Row(buf, y + k) + 4 * firstX, first, width);
            }
        }
        for (; c < step.columns; ++c) held[c] = transparent;
    }
}

void SwapPalette(HistoryStep& step, palette& pal) {
    for (int slot = 0; slot < 16; ++slot) {
        if (step.slots & (1u << slot)) std::swap(step.colors[slot], pal.colors[slot]);
    }
}

// The rectangle of art pixels that differ from the open step's picture;
// false when none does.
bool ChangedRect(const History& h, const FrameBuffer& buf, int mag, HistoryStep& step) {
    int32_t left = h.openColumns, right = -1, top = h.openRows, bottom = -1;
    size_t i = 0;
    for (int32_t r = 0; r < h.openRows; ++r) {
        for (int32_t c = 0; c < h.openColumns; ++c, ++i) {
            if (Sample(buf, mag, c, r) == h.openPixels[i]) continue;
            left = std::min(left, c);
            right = std::max(right, c);
            top = std::min(top, r);
            bottom = r;
        }
    }
    if (right < 0) return false;
    step.left = left;
    step.top = top;
    step.columns = right - left + 1;
    step.rows = bottom - top + 1;
    step.pixels.reserve(static_cast<size_t>(step.columns) * step.rows);
    for (int32_t r = top; r <= bottom; ++r) {
        const uint32_t* row = h.openPixels.data() + static_cast<size_t>(r) * h.openColumns;
        step.pixels.insert(step.pixels.end(), row + left, row + right + 1);
    }
    return true;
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

HistoryChange Take(std::vector<HistoryStep>& from, std::vector<HistoryStep>& to, FrameBuffer& buf,
                   int mag, palette& pal) {
    HistoryChange change;
    if (from.empty()) return change;
    HistoryStep step = std::move(from.back());
    from.pop_back();
    SwapPixels(step, buf, mag);
    SwapPalette(step, pal);
    change.done = true;
    change.pixels = step.columns > 0;
    change.palette = step.slots != 0;
    change.paletteInRom = step.paletteInRom;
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

void BeginStep(History& h, const FrameBuffer& buf, int mag, const palette& pal) {
    if (h.open) EndStep(h, buf, mag, pal);
    h.open = true;
    h.openMag = mag;
    h.openColumns = ArtColumns(buf, mag);
    h.openRows = ArtRows(buf, mag);
    Snapshot(buf, mag, h.openPixels);
    std::copy(pal.colors, pal.colors + 16, h.openColors);
}

bool EndStep(History& h, const FrameBuffer& buf, int mag, const palette& pal, bool paletteInRom,
             bool picture) {
    if (!h.open) return false;
    h.open = false;
    // The picture cannot be compared art pixel by art pixel across a zoom.
    if (mag != h.openMag) return false;
    HistoryStep step;
    const bool pixels = ChangedRect(h, buf, mag, step);
    for (int slot = 0; slot < 16; ++slot) {
        if (pal.colors[slot] == h.openColors[slot]) continue;
        step.slots |= static_cast<uint16_t>(1u << slot);
        step.colors[slot] = h.openColors[slot];
    }
    if (!pixels && step.slots == 0) return false;
    step.paletteInRom = paletteInRom && step.slots != 0;
    step.picture = picture;
    Keep(h, std::move(step));
    return true;
}

void CancelStep(History& h) {
    h.open = false;
}

HistoryChange Undo(History& h, FrameBuffer& buf, int mag, palette& pal) {
    if (h.open) EndStep(h, buf, mag, pal);
    return Take(h.undo, h.redo, buf, mag, pal);
}

HistoryChange Redo(History& h, FrameBuffer& buf, int mag, palette& pal) {
    if (h.open) EndStep(h, buf, mag, pal);
    return Take(h.redo, h.undo, buf, mag, pal);
}

bool CanUndo(const History& h) {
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

// The soak's own reader of pointer tables and frames, sharing no code with the editor.
#pragma once
// The soak's own reading of the ROM bytes: pointer tables and frames decoded
// straight from a copy of the file, so the editor's saves are judged by a
// reader that shares no code with the editor.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rom/quillox_art.h"
#include "support/byte_order.h"

using RomBytes = std::vector<uint8_t>;

struct SpanRead {
    int xStart = 0, xEnd = 0, y = 0;
    std::vector<int> pixels;
    bool operator==(const SpanRead& o) const {
        return xStart == o.xStart && xEnd == o.xEnd && y == o.y && pixels == o.pixels;
    }
};

struct FrameRead {
    int left = 0, right = 0, top = 0, bottom = 0;
    std::vector<SpanRead> spans;
    bool operator==(const FrameRead& o) const {
        return left == o.left && right == o.right && top == o.top && bottom == o.bottom &&
               spans == o.spans;
    }
    bool operator!=(const FrameRead& o) const { return !(*this == o); }
};

// The frame stored at offset; empty when the header lies outside the bytes.
// Stops after 500 spans and where the bytes end.
FrameRead DecodeFrame(const RomBytes& rom, int64_t offset);
// The frame a record stands for once stored: spans 0..lastSpan, except a
// last span whose first two bytes are 0, which a reader takes for the end
// mark (it holds no pixels).
FrameRead FrameOf(const art& a);
// Bytes a stored record takes: header, spans with their pixels, end mark.
size_t StoredBytes(const art& a);

// File offsets of the frames of the table at address, read as the editor
// reads tables (end word, copies of entry 0, the table ending where frame
// 0 begins, at most 129 entries).
std::vector<int32_t> TableEntries(const RomBytes& rom, int32_t address);

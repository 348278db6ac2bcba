// The soak's own decoding of pointer tables and frames from the ROM bytes.
#include "win32/soak/frame_reader.h"

namespace {

// Turns raw ROM bytes into frames and frame offsets, and the editor's art records into the same
// FrameRead form, so the two can be compared directly. Offsets from TableEntries can be passed to
// DecodeFrame. Holds guards the reads, so data that is cut off gives shorter results.
constexpr uint32_t kBase = 0x02000000;

int Coord(uint8_t b) {
    // Range is -127 to 128: byte 128 stays positive, 129 becomes -127.
    return b <= 128 ? b : b - 256;
}

int Row(const RomBytes& rom, size_t at) {
    // Division truncates toward zero: -384 gives -1, -128 gives 0.
    return static_cast<int16_t>(BE16(rom, at)) / 256;
}

bool Holds(const RomBytes& rom, int64_t at, int64_t n) {
    return at >= 0 && at + n <= static_cast<int64_t>(rom.size());
}

}  // namespace

FrameRead DecodeFrame(const RomBytes& rom, int64_t offset) {
    FrameRead f;
    if (!Holds(rom, offset, 8)) return f;
    f.left = static_cast<int16_t>(BE16(rom, offset));
    f.right = static_cast<int16_t>(BE16(rom, offset + 2));
    f.top = Row(rom, offset + 4);
    f.bottom = Row(rom, offset + 6);
    int64_t at = offset + 8;
    while (f.spans.size() < kMaxSpans && Holds(rom, at, 4)) {
        SpanRead s;
        s.xStart = Coord(rom[at]);
        s.xEnd = Coord(rom[at + 1]);
        s.y = Row(rom, at + 2);
        at += 4;
        for (int x = s.xStart; x < s.xEnd && Holds(rom, at, 1); ++x)
            s.pixels.push_back(Coord(rom[at++]));
        const bool complete = s.xEnd <= s.xStart || int(s.pixels.size()) == s.xEnd - s.xStart;
        // Keeps width and pixel count equal: from 2 to 10 with three bytes left, xEnd becomes 5.
        if (!complete) s.xEnd = s.xStart + int(s.pixels.size());
        f.spans.push_back(s);
        // Checked only after a span, so a first span starting with two zero bytes is still read.
        if (!complete || !Holds(rom, at, 2) || (rom[at] == 0 && rom[at + 1] == 0)) break;
    }
    return f;
}

FrameRead FrameOf(const art& a) {
    FrameRead f;
    f.left = a.left;
    f.right = a.right;
    f.top = a.top;
    f.bottom = a.bottom;
    for (int i = 0; i <= a.lastSpan; ++i) {
        const span& s = a.spans[i];
        if (i > 0 && (s.xStart & 0xFF) == 0 && (s.xEnd & 0xFF) == 0) break;
        SpanRead r;
        r.xStart = s.xStart;
        r.xEnd = s.xEnd;
        r.y = s.y;
        for (int k = 0; k < s.xEnd - s.xStart; ++k) r.pixels.push_back(s.pixels[k]);
        f.spans.push_back(r);
    }
    return f;
}

size_t StoredBytes(const art& a) {
    size_t n = 8 + 2;
    for (int i = 0; i <= a.lastSpan; ++i) {
        const int count = a.spans[i].xEnd - a.spans[i].xStart;
        n += 4 + (count > 0 ? count : 0);
    }
    return n;
}

std::vector<int32_t> TableEntries(const RomBytes& rom, int32_t address) {
    std::vector<int32_t> entries;
    int64_t at = address;
    while (entries.size() < 129) {
        // Bytes behind the end of the file read as 0.
        uint32_t word = 0;
        for (int k = 0; k < 4; ++k) word = word << 8 | (Holds(rom, at + k, 1) ? rom[at + k] : 0u);
        at += 4;
        // Must precede the top-byte test below, which this word would also meet.
        if (word == 0xFFFFFFFF) {
            entries.push_back(entries.empty() ? -1 : entries[0]);
            continue;
        }
        if (word >> 24 == 0xFF) break;
        entries.push_back(static_cast<int32_t>(word - kBase));
        // A table at 0x1000 whose first word is 0x02001008 ends after two entries.
        if (entries[0] == at) break;
    }
    return entries;
}

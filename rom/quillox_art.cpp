// The art frame format: reading a frame from the ROM and writing one back.
#include "rom/quillox_art.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "rom/misc_funcs.h"
#include "rom/rom_file.h"

// Coordinates and pixels are single bytes read as -127..128: 0x80 is +128.
static int16_t CoordByte(unsigned char b) {
    return static_cast<int16_t>(b <= 128 ? b : b - 256);
}

// Rows are words whose high byte carries the value; the division rounds
// toward zero for words whose low byte is not 0.
static int16_t RowWord(const unsigned char* b) {
    return static_cast<int16_t>(static_cast<int16_t>(GetBE16(b)) / 256);
}

static bool IsRow(int32_t v) {
    return v >= -128 && v <= 127;
}
static bool IsCoord(int32_t v) {
    return v >= -127 && v <= 128;
}
static bool IsOdd(int32_t v) {
    return v % 2 != 0;
}

// A frame's bytes come from a window of the file: reads fetch what lies
// ahead, the fields are taken from memory with rom_pos advanced per field as
// if each were read on its own, and one seek at the end leaves the stream at
// rom_pos. A window holding fewer bytes than it has room for ends where the
// file ended or a read failed, as single reads there would have.
constexpr int32_t kWindowBytes = 4096;

struct FrameWindow {
    unsigned char bytes[kWindowBytes];
    int32_t start;   // file offset of bytes[0]
    int32_t length;  // bytes held; rom_pos lies in start..start + length
};

// Moves the window up to rom_pos and reads on from where the stream stands,
// just behind the bytes held.
static void Refill(FrameWindow& w) {
    int32_t keep = w.start + w.length - rom_pos;
    std::memmove(w.bytes, w.bytes + (rom_pos - w.start), static_cast<size_t>(keep));
    w.start = rom_pos;
    w.length = keep + RomFetch(w.bytes + keep, kWindowBytes - keep);
}

// What a read of up to n bytes (n < kWindowBytes) at rom_pos would give:
// bytes points at them, the answer is their count.
static int32_t Look(FrameWindow& w, int32_t n, const unsigned char*& bytes) {
    int32_t have = w.start + w.length - rom_pos;
    if (have < n && w.length == kWindowBytes) {
        Refill(w);
        have = w.length;
    }
    bytes = w.bytes + (rom_pos - w.start);
    return have < n ? have : n;
}

static int32_t Take(FrameWindow& w, int32_t n, const unsigned char*& bytes) {
    int32_t got = Look(w, n, bytes);
    rom_pos += got;
    return got;
}

// Reads one span at rom_pos into s. False when the file ends inside the span;
// a span whose pixels run past the end keeps those that were read.
static bool ReadSpan(FrameWindow& w, span& s, bool& complete) {
    const unsigned char* head;
    complete = false;
    if (Take(w, 4, head) < 4) return false;
    s.xStart = CoordByte(head[0]);
    s.xEnd = CoordByte(head[1]);
    s.y = RowWord(head + 2);
    int32_t count = s.xEnd - s.xStart;
    if (count <= 0) {
        complete = true;
        return true;
    }
    const unsigned char* pixels;
    int32_t got = Take(w, count, pixels);
    for (int32_t k = 0; k < got; k++) s.pixels[k] = CoordByte(pixels[k]);
    if (got < count) s.xEnd = static_cast<int16_t>(s.xStart + got);
    complete = got == count;
    return true;
}

// Looks at the two bytes after a span without moving rom_pos: a pair of 0
// bytes, or the end of the file, ends the frame.
static bool AtEndMark(FrameWindow& w) {
    const unsigned char* mark;
    return Look(w, 2, mark) < 2 || (mark[0] == 0 && mark[1] == 0);
}

static void ReadFrame(FrameWindow& w, art& a) {
    const unsigned char* header;
    if (Take(w, 8, header) < 8) return;
    a.left = static_cast<int16_t>(GetBE16(header));
    a.right = static_cast<int16_t>(GetBE16(header + 2));
    a.top = RowWord(header + 4);
    a.bottom = RowWord(header + 6);
    for (int s = 0; s < kMaxSpans; s++) {
        bool complete = false;
        if (!ReadSpan(w, a.spans[s], complete)) {
            std::memset(&a.spans[s], 0, sizeof a.spans[s]);
            return;
        }
        a.lastSpan = static_cast<int16_t>(s);
        if (!complete || AtEndMark(w)) return;
    }
}

void InitArt(art& a, int32_t offset) {
    std::memset(&a, 0, sizeof a);
    a.offset = offset;
    if (!RomSeek(a.offset)) return;
    FrameWindow w;
    w.start = rom_pos;
    w.length = RomFetch(w.bytes, kWindowBytes);
    ReadFrame(w, a);
    RomSeek(rom_pos);
}

// Walks the frame at rom_pos by ReadFrame's rules without keeping it: the
// header, the spans and the end mark behind them.
static ArtEnding SkipFrame(FrameWindow& w) {
    const unsigned char* bytes;
    if (Take(w, 8, bytes) < 8) return ArtEnding::kFileEnd;
    for (int s = 0; s < kMaxSpans; s++) {
        if (Take(w, 4, bytes) < 4) return ArtEnding::kFileEnd;
        int32_t count = CoordByte(bytes[1]) - CoordByte(bytes[0]);
        if (count > 0 && Take(w, count, bytes) < count) return ArtEnding::kFileEnd;
        if (AtEndMark(w)) return Take(w, 2, bytes) == 2 ? ArtEnding::kEndMark : ArtEnding::kFileEnd;
    }
    return ArtEnding::kSpanLimit;
}

int32_t ReadArtLength(int32_t offset, ArtEnding* ending) {
    if (ending != nullptr) *ending = ArtEnding::kFileEnd;
    if (!RomSeek(offset)) return 0;
    FrameWindow w;
    w.start = rom_pos;
    w.length = RomFetch(w.bytes, kWindowBytes);
    const ArtEnding how = SkipFrame(w);
    if (ending != nullptr) *ending = how;
    int32_t length = rom_pos - offset;
    RomSeek(rom_pos);
    return length;
}

// The x range a span takes once WriteArt has made its edges even.
static void AlignedEdges(const span& s, int32_t& xStart, int32_t& xEnd) {
    xStart = s.xStart;
    xEnd = s.xEnd;
    if (IsOdd(xEnd)) xEnd++;
    if (IsOdd(xStart)) xStart--;
}

static const char* CheckSpanStorable(const art& a, int32_t index) {
    const span& s = a.spans[index];
    if (!IsRow(s.y)) return "A span's row lies outside -128..127.";
    if (s.xEnd < s.xStart) return "A span ends before it starts.";
    // 255 pixels leave room for both filling pixels within the 500 places.
    if (s.xEnd - s.xStart > 255) return "A span is longer than 255 pixels.";
    int32_t xStart, xEnd;
    AlignedEdges(s, xStart, xEnd);
    if (!IsCoord(xStart) || !IsCoord(xEnd)) {
        return "A span lies outside x -127..128 once its edges are made even.";
    }
    // Behind span 0 the bytes 0, 0 read as the end mark, which would drop the
    // spans after this one; a last empty span is dropped harmlessly.
    if (xStart == 0 && xEnd == 0 && index > 0 && index < a.lastSpan) {
        return "An empty span at x 0 stands between other spans.";
    }
    for (int32_t k = 0; k < s.xEnd - s.xStart; k++) {
        if (!IsCoord(s.pixels[k])) return "A pixel holds a colour index outside -127..128.";
    }
    return nullptr;
}

const char* CheckArtStorable(const art& a) {
    if (a.lastSpan < 0 || a.lastSpan >= kMaxSpans) return "The frame has no spans or too many.";
    if (!IsRow(a.top) || !IsRow(a.bottom))
        return "The frame's top or bottom lies outside -128..127.";
    if (IsOdd(a.right) && a.right == INT16_MAX) return "The frame's right edge lies beyond 32766.";
    for (int32_t s = 0; s <= a.lastSpan; s++) {
        const char* problem = CheckSpanStorable(a, s);
        if (problem != nullptr) return problem;
    }
    return nullptr;
}

int32_t StoredArtSize(const art& a) {
    int32_t size = 8 + 2;
    for (int32_t i = 0; i <= a.lastSpan && i < kMaxSpans; i++) {
        int32_t xStart, xEnd;
        AlignedEdges(a.spans[i], xStart, xEnd);
        size += 4 + (xEnd > xStart ? xEnd - xStart : 0);
    }
    return size;
}

// Widens the box and every span to even edges, filling a span with index
// 0, the transparent slot, so no pixel moves.
static void AlignArt(art& a) {
    if (IsOdd(a.left)) a.left--;
    if (IsOdd(a.right)) a.right++;
    for (int32_t i = 0; i <= a.lastSpan; i++) {
        span& s = a.spans[i];
        if (IsOdd(s.xEnd)) {
            s.xEnd++;
            s.pixels[s.xEnd - s.xStart - 1] = 0;
        }
        if (IsOdd(s.xStart)) {
            std::memmove(s.pixels + 1, s.pixels, sizeof(int16_t) * (s.xEnd - s.xStart));
            s.pixels[0] = 0;
            s.xStart--;
        }
    }
}

static void PutRow(std::vector<unsigned char>& out, int16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(0);
}

static std::vector<unsigned char> EncodeArt(const art& a) {
    std::vector<unsigned char> out;
    unsigned char edges[4];
    PutBE16(edges, a.left);
    PutBE16(edges + 2, a.right);
    out.insert(out.end(), edges, edges + 4);
    PutRow(out, a.top);
    PutRow(out, a.bottom);
    for (int32_t i = 0; i <= a.lastSpan; i++) {
        const span& s = a.spans[i];
        out.push_back(static_cast<unsigned char>(s.xStart));
        out.push_back(static_cast<unsigned char>(s.xEnd));
        PutRow(out, s.y);
        for (int32_t k = 0; k < s.xEnd - s.xStart; k++) {
            out.push_back(static_cast<unsigned char>(s.pixels[k]));
        }
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

IoResult WriteArt(art& a, int32_t offset) {
    int32_t at = offset == -1 ? a.offset : offset;
    if (at < 0) return Refuse("The position lies before the start of the file.", IoKind::kRefused);
    if (const char* problem = CheckArtStorable(a)) return Refuse(problem, IoKind::kRefused);
    // A frame that would end past the largest offset cannot be pointed at.
    if (at > INT32_MAX - StoredArtSize(a)) {
        return Refuse("At that position the frame would end beyond offset 7FFFFFFF.",
                      IoKind::kRefused);
    }
    AlignArt(a);
    std::vector<unsigned char> bytes = EncodeArt(a);
    return RomWriteAt(at, bytes.data(), static_cast<int32_t>(bytes.size()));
}

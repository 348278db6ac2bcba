// The pixel buffer: its block, its pixels, and whole-buffer copies, magnification and shifts.
#include "gfx/framebuffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "gfx/pixel_words.h"
#include "rom/quillox_palette.h"
#include "rom/vector_path.h"

namespace {

// One value for all four bytes of a pixel, which lets Clear use a plain memset.
constexpr unsigned char kFill = 200;

// A block that cannot be had leaves an empty buffer: every point is then
// outside it, so callers draw nothing and read -1 instead of crashing.
unsigned char* AllocBlock(int64_t bytes) {
    // The nothrow form returns null when memory runs out, so Init can test for it. The block must
    // be released with delete[], as Delete does.
    if (bytes <= 0) return nullptr;
    return new (std::nothrow) unsigned char[static_cast<size_t>(bytes)];
}

using pixel_words::Row;

}  // namespace

// Deleting first frees the old block and means every early return leaves a 0 x 0 buffer.
void FrameBuffer::Init(int w, int h) {
    Delete();
    bytesPerPixel = 4;
    if (w <= 0 || h <= 0) return;
    // Widened before multiplying: 40000 x 40000 pixels need 6,400,000,000 bytes, more than 32 bits
    // hold.
    data = AllocBlock(int64_t{w} * h * 4);
    if (data == nullptr) return;
    // The size is set only once the block exists, because SetPixel and GetPixel check coordinates
    // against it and never test data.
    width = w;
    height = h;
    Clear();
}

// The products are taken in 64 bits so that an oversized picture is noticed: 100000 at scale 30000
// gives 3,000,000,000, beyond INT32_MAX, and the buffer ends up empty.
void FrameBuffer::Init(int w, int h, int scale) {
    int64_t sw = int64_t{w} * scale;
    int64_t sh = int64_t{h} * scale;
    if (sw > INT32_MAX || sh > INT32_MAX) {
        Delete();
        return;
    }
    Init(static_cast<int>(sw), static_cast<int>(sh));
}

void FrameBuffer::SetPixel(int x, int y, unsigned int color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // Rows are stored bottom first: in a 2 x 3 buffer pixel (1, 0) starts at byte ((3 - 1 - 0) * 2
    // + 1) * 4 = 20. The fourth byte is left alone.
    unsigned char* p = data + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    p[0] = static_cast<unsigned char>(color >> 16);
    p[1] = static_cast<unsigned char>(color >> 8);
    p[2] = static_cast<unsigned char>(color);
}

// Colours use 24 bits and are never negative, so -1 clearly marks a point outside.
int32_t FrameBuffer::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    const unsigned char* p = data + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return p[2] | (p[1] << 8) | (p[0] << 16);
}

void FrameBuffer::Clear() {
    if (data == nullptr) return;
    std::memset(data, kFill, static_cast<size_t>(width) * height * 4);
}

// Deleting twice is harmless, since delete[] accepts null. The zero size keeps later reads and
// writes out of the freed block.
void FrameBuffer::Delete() {
    delete[] data;
    data = nullptr;
    width = 0;
    height = 0;
}

namespace {

// Target pixel (x, y) receives source pixel (left + x, top + y). The part must already lie inside
// the target; only the source's edges are applied here.
QUILLOX_KERNEL void CopyOverlap(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target,
                                PixelRect part) {
    // A source 100 wide read from left 90 has 10 columns to give, so a part reaching to 50 stops
    // at 10 and the rest keeps its colours. When left lies past the source, the count turns
    // negative and CopyColors copies nothing.
    const int64_t right = std::min<int64_t>(source.width - left, part.right);
    const int64_t bottom = std::min<int64_t>(source.height - top, part.bottom);
    // Colour bytes only: the spare byte is never written by a copy.
    for (int64_t y = part.top; y < bottom; y++) {
        pixel_words::CopyColors(Row(target, y) + 4 * part.left,
                                Row(source, y + top) + 4 * (left + part.left), right - part.left);
    }
}

void CopyOverlapPlain(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target,
                      PixelRect part) {
    CopyOverlap(source, left, top, target, part);
}

QUILLOX_WIDE void CopyOverlapWide(FrameBuffer& source, int64_t left, int64_t top,
                                  FrameBuffer& target, PixelRect part) {
    CopyOverlap(source, left, top, target, part);
}

// Shrinks to 1:1, the paint pipeline's preview: one sample per target pixel.
void SampleBuf(FrameBuffer& source, int64_t a, FrameBuffer& target, PixelRect part) {
    const uint32_t spare = pixel_words::SpareMask();
    const uint32_t colors = pixel_words::ColorMask();
    const int64_t right = std::min<int64_t>((source.width + a - 1) / a, part.right);
    const int64_t bottom = std::min<int64_t>((source.height + a - 1) / a, part.bottom);
    for (int64_t i = part.top; i < bottom; i++) {
        const unsigned char* from = Row(source, i * a);
        unsigned char* to = Row(target, i);
        for (int64_t j = part.left; j < right; j++) {
            const uint32_t v = pixel_words::Load(from + 4 * j * a) & colors;
            pixel_words::Store(to + 4 * j, (pixel_words::Load(to + 4 * j) & spare) | v);
        }
    }
}

}  // namespace

PixelRect WholeOf(const FrameBuffer& buf) {
    PixelRect whole;
    whole.right = buf.width;
    whole.bottom = buf.height;
    return whole;
}

// A part wholly outside comes back inverted, not as zeros: columns 20..30 against a width of 10
// become left 20, right 10. IsEmpty treats that as empty, so test it before using the result.
PixelRect ClipToBuf(PixelRect part, const FrameBuffer& buf) {
    part.left = std::max(part.left, 0);
    part.top = std::max(part.top, 0);
    part.right = std::min(part.right, buf.width);
    part.bottom = std::min(part.bottom, buf.height);
    return part;
}

bool IsEmpty(PixelRect part) {
    return part.left >= part.right || part.top >= part.bottom;
}

void CopyBuf(FrameBuffer& source, FrameBuffer& target) {
    CopyBufAt(source, 0, 0, target);
}

void CopyBufAt(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target) {
    CopyBufPart(source, left, top, target, WholeOf(target));
}

void CopyBufPart(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target,
                 PixelRect part) {
    part = ClipToBuf(part, target);
    // A deleted target clips to an empty part and stops here, before any row address is formed
    // from its null block.
    if (left < 0 || top < 0 || IsEmpty(part)) return;
    if (ActiveVectorPath() == VectorPath::Wide) {
        CopyOverlapWide(source, left, top, target, part);
        return;
    }
    CopyOverlapPlain(source, left, top, target, part);
}

void ShrinkBufPart(FrameBuffer& source, int a, FrameBuffer& target, PixelRect part) {
    part = ClipToBuf(part, target);
    if (a < 1 || IsEmpty(part)) return;
    SampleBuf(source, a, target, part);
}

// Each sample (the top-left pixel of a source block) fills a b x b block of
// the target, sample by sample in reading order; samples whose block starts
// beyond the target would only be dropped.
void MagBuf(FrameBuffer& source, int a, FrameBuffer& target, int b) {
    if (a < 1 || b < 1) return;
    if (b == 1) {
        ShrinkBufPart(source, a, target, WholeOf(target));
        return;
    }
    const uint32_t colors = pixel_words::ColorMask();
    const int64_t sw = source.width, sh = source.height;
    const int64_t tw = target.width, th = target.height;
    // With a = 2, b = 3, a 4 x 4 source and a 5 x 5 target, the samples at 0 and 2 fill blocks
    // starting at 0 and 3; the second block is cut to 2 pixels.
    for (int64_t i = 0; i * a < sh && i * b < th; i++) {
        const unsigned char* from = Row(source, i * a);
        const int64_t rows = i * b + b < th ? b : th - i * b;
        for (int64_t j = 0; j * a < sw && j * b < tw; j++) {
            const uint32_t v = pixel_words::Load(from + 4 * j * a) & colors;
            const int64_t columns = j * b + b < tw ? b : tw - j * b;
            for (int64_t k = 0; k < rows; k++) {
                pixel_words::FillColor(Row(target, i * b + k) + 4 * j * b, columns, v);
            }
        }
    }
}

// Row by row in place, in the order that reads every source row before it
// is overwritten; a row moved within itself goes through a copy of it. A
// row of the uncovered colour alone that receives such a row (or none) is
// left as it is, which is what the move would leave: the editing buffer is
// mostly such rows around a small picture.
void ShiftBuf(FrameBuffer& buf, long dx, long dy) {
    if (buf.data == nullptr) return;
    const int64_t w = buf.width;
    const int64_t h = buf.height;
    const uint32_t uncovered = pixel_words::ColorWord(pcolor);
    std::vector<char> plain(static_cast<size_t>(h));
    for (int64_t y = 0; y < h; y++) plain[y] = pixel_words::AllColor(Row(buf, y), w, uncovered);
    std::vector<unsigned char> same(static_cast<size_t>(w) * 4);
    // The target columns that receive source pixels: x - dx inside 0..w-1.
    const int64_t first = dx > 0 ? (dx < w ? dx : w) : 0;
    const int64_t last = dx < 0 ? (w + dx > 0 ? w + dx : 0) : w;
    for (int64_t n = 0; n < h; n++) {
        const int64_t y = dy > 0 ? h - 1 - n : n;
        const int64_t sy = y - dy;
        const bool uncovers = sy < 0 || sy >= h || first >= last;
        if (plain[y] && (uncovers || plain[sy])) continue;
        unsigned char* to = Row(buf, y);
        if (uncovers) {
            pixel_words::FillColor(to, w, uncovered);
            continue;
        }
        const unsigned char* from = Row(buf, sy);
        if (from == to) {
            std::memcpy(same.data(), from, same.size());
            from = same.data();
        }
        pixel_words::FillColor(to, first, uncovered);
        pixel_words::CopyColors(to + 4 * first, from + 4 * (first - dx), last - first);
        pixel_words::FillColor(to + 4 * last, w - last, uncovered);
    }
}

#include "gfx/framebuffer.h"

#include <cstring>
#include <new>
#include <vector>

#include "app/main.h"

namespace {

constexpr unsigned char kFill = 200;

// A block that cannot be had leaves an empty buffer: every point is then
// outside it, so callers draw nothing and read -1 instead of crashing.
unsigned char* AllocBlock(int64_t bytes) {
    if (bytes <= 0) return nullptr;
    return new (std::nothrow) unsigned char[static_cast<size_t>(bytes)];
}

}  // namespace

void FrameBuffer::Init(int w, int h) {
    Delete();
    bytesPerPixel = 4;
    if (w <= 0 || h <= 0) return;
    data = AllocBlock(int64_t{w} * h * 4);
    if (data == nullptr) return;
    width = w;
    height = h;
    Clear();
}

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
    unsigned char* p = data + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    p[0] = static_cast<unsigned char>(color >> 16);
    p[1] = static_cast<unsigned char>(color >> 8);
    p[2] = static_cast<unsigned char>(color);
}

int32_t FrameBuffer::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    const unsigned char* p = data + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return p[2] | (p[1] << 8) | (p[0] << 16);
}

void FrameBuffer::Clear() {
    if (data == nullptr) return;
    std::memset(data, kFill, static_cast<size_t>(width) * height * 4);
}

void FrameBuffer::Delete() {
    delete[] data;
    data = nullptr;
    width = 0;
    height = 0;
}

void CopyBuf(FrameBuffer& source, FrameBuffer& target) {
    int w = source.width < target.width ? source.width : target.width;
    int h = source.height < target.height ? source.height : target.height;
    for (int y = 0; y < h; y++) {
        const unsigned char* s =
            source.data + static_cast<size_t>(source.height - 1 - y) * source.width * 4;
        unsigned char* t =
            target.data + static_cast<size_t>(target.height - 1 - y) * target.width * 4;
        // Colour bytes only: the spare byte is never written by a copy.
        for (int x = 0; x < w; x++, s += 4, t += 4) {
            t[0] = s[0];
            t[1] = s[1];
            t[2] = s[2];
        }
    }
}

void MagBuf(FrameBuffer& source, int a, FrameBuffer& target, int b) {
    if (a < 1 || b < 1) return;
    // Samples whose block starts beyond the target would only be dropped.
    for (int64_t i = 0; i * a < source.height && i * b < target.height; i++) {
        for (int64_t j = 0; j * a < source.width && j * b < target.width; j++) {
            int32_t v = source.GetPixel(static_cast<int>(j * a), static_cast<int>(i * a));
            for (int k = 0; k < b; k++) {
                for (int l = 0; l < b; l++) {
                    target.SetPixel(static_cast<int>(j * b + l), static_cast<int>(i * b + k), v);
                }
            }
        }
    }
}

void ShiftBuf(FrameBuffer& buf, long dx, long dy) {
    FrameBuffer temp;
    temp.Init(buf.width, buf.height);
    for (int y = 0; y < temp.height; y++) {
        for (int x = 0; x < temp.width; x++) {
            int64_t sx = x - int64_t{dx};
            int64_t sy = y - int64_t{dy};
            int32_t v = -1;
            if (sx >= 0 && sy >= 0 && sx < buf.width && sy < buf.height) {
                v = buf.GetPixel(static_cast<int>(sx), static_cast<int>(sy));
            }
            temp.SetPixel(x, y, v < 0 ? pcolor : static_cast<unsigned int>(v));
        }
    }
    CopyBuf(temp, buf);
    temp.Delete();
}

// The pixel buffer, its layout, its rectangles and the whole-buffer operations.
#pragma once
#include <cstdint>

// A width x height block of 4 bytes per pixel, the display's own bottom-up
// 32-bit DIB layout: pixel (x, y), y counted from the top, starts at byte
// ((height - 1 - y) * width + x) * 4 and holds blue, green, red, spare.
// Colours in and out are 0x00BBGGRR. New and cleared blocks hold the byte
// 200 everywhere, so every pixel reads 0xC8C8C8 (pcolor).
class FrameBuffer {
public:
    unsigned char* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 4;

    void Init(int w, int h);
    void Init(int w, int h, int scale);
    void SetPixel(int x, int y, unsigned int color);
    int32_t GetPixel(int x, int y) const;
    void Clear();
    void Delete();
};

// Pixels left <= x < right, top <= y < bottom.
struct PixelRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
// The whole of buf.
PixelRect WholeOf(const FrameBuffer& buf);
// The part of part that lies inside buf.
PixelRect ClipToBuf(PixelRect part, const FrameBuffer& buf);
bool IsEmpty(PixelRect part);

void CopyBuf(FrameBuffer& source, FrameBuffer& target);
// CopyBuf of the part of source from pixel (left, top) on (both >= 0), into
// target from its top-left corner.
void CopyBufAt(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target);
// CopyBufAt for the target pixels inside part only.
void CopyBufPart(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target,
                 PixelRect part);
void MagBuf(FrameBuffer& source, int a, FrameBuffer& target, int b);
// MagBuf(source, a, target, 1) for the target pixels inside part only.
void ShrinkBufPart(FrameBuffer& source, int a, FrameBuffer& target, PixelRect part);
void ShiftBuf(FrameBuffer& buf, long dx, long dy);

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

// The editing buffer, what the canvas shows and the 1:1 preview.
extern FrameBuffer fbuf, showbuf, prevbuf;

void CopyBuf(FrameBuffer& source, FrameBuffer& target);
// CopyBuf of the part of source from pixel (left, top) on (both >= 0), into
// target from its top-left corner.
void CopyBufAt(FrameBuffer& source, int64_t left, int64_t top, FrameBuffer& target);
void MagBuf(FrameBuffer& source, int a, FrameBuffer& target, int b);
void ShiftBuf(FrameBuffer& buf, long dx, long dy);

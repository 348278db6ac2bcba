// The frame as a clipboard picture (a packed DIB), and the reading of one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/framebuffer.h"
#include "io/reduce.h"
#include "rom/io_result.h"

// Packed device-independent bitmaps, as the clipboard holds them (CF_DIB):
// a BITMAPINFOHEADER, bit masks or a colour table when the header asks for
// them, then the pixel rows, each padded to 4 bytes. All numbers are
// little-endian.

// The frame in buf at 1:1 (BufToRgb at mag) as a 24-bit bottom-up DIB with no
// colour table; transparent pixels are written as the transparent colour.
std::vector<uint8_t> BufToDib(const FrameBuffer& buf, int32_t mag);

// Pictures larger than this are refused before their rows are read.
constexpr int64_t kMaxDibPixels = 4096 * 4096;

// Reads a DIB of 1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed or with
// bit masks, stored bottom-up or top-down, into screen colours (rows from
// the top). Alpha is not read: every pixel is opaque. Refused with the
// reason when the header or the rows are not all there or make no sense.
IoResult DecodeDib(const uint8_t* data, size_t size, RgbPicture& pic);

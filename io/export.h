#pragma once
#include <vector>

#include "gfx/framebuffer.h"
#include "io/io_result.h"
#include "rom/quillox_palette.h"

// Paths are UTF-8. An export that fails part-way removes the file it was
// writing, so a file that exists after a failure is an older one or none.

// Writes the buffer's opaque extent, from its top-left pixel, as an
// uncompressed 24-bit BMP file.
IoResult BufToBitmap(const char* path, FrameBuffer& buf);

// Writes the buffer's opaque extent as raw 8 x 8 4-bit tiles (a left and
// top margin of 1..8 pixels rounds it up to whole tiles), then the palette
// as a TPL file beside it: the file name's last extension is replaced by
// ".tpl", or ".tpl" is appended when the name has none. When only the TPL
// file fails, the tile file is complete and stays; reason names the TPL path.
IoResult BufToUArt(const char* path, FrameBuffer& buf, palette& pal);

// Writes "TPL", a zero byte and palette slots 0..15 as red, green, blue.
IoResult PaletteToFile(const char* path, palette& pal);

// Creates path and writes bytes to it; on any failure the partial file is
// removed, so a reported failure never leaves a truncated file behind.
IoResult WriteWholeFile(const char* path, const std::vector<unsigned char>& bytes);

// The exports of the frame in a buffer: a BMP file, raw tiles and the TPL palette beside them.
#pragma once
#include <string>
#include <vector>

#include "gfx/framebuffer.h"
#include "rom/io_result.h"
#include "rom/quillox_palette.h"

// Paths are UTF-8. Every export is all or nothing: its files are written
// beside their targets and replace them only once all are complete, so a
// failed export leaves neither a partial file nor a lost older one.

// Writes the buffer's opaque extent, from its top-left pixel, as an
// uncompressed 24-bit BMP file.
IoResult BufToBitmap(const char* path, FrameBuffer& buf);

// Writes the buffer's opaque extent as raw 8 x 8 4-bit tiles (a left and
// top margin of 1..8 pixels rounds it up to whole tiles), then the palette
// as a TPL file beside it: the file name's last extension is replaced by
// ".tpl", or ".tpl" is appended when the name has none. A path whose
// palette file would be the path itself (a name ending in ".tpl", in any
// case) is refused. When the TPL file fails, reason names its path.
IoResult BufToUArt(const char* path, FrameBuffer& buf, palette& pal);
// The palette file BufToUArt writes beside the tiles at path.
std::string TplPath(const char* path);

// Writes "TPL", a zero byte and palette slots 0..15 as red, green, blue.
IoResult PaletteToFile(const char* path, palette& pal);

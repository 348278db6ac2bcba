#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gfx/framebuffer.h"
#include "rom/quillox_palette.h"

using Bytes = std::vector<uint8_t>;

// A fresh, empty folder for one test's files.
std::string ScratchDir();
void WriteBytes(const std::string& path, const Bytes& bytes);
void WriteText(const std::string& path, const std::string& text);
Bytes ReadBytes(const std::string& path);
bool FileExists(const std::string& path);

// A palette whose slot 0 is the transparent colour and whose slots 1..15 are
// the given ROM colours (the rest 0).
palette MakePalette(const std::vector<int16_t>& slots);

// Pixel grids as ASCII: each character of a row names a screen colour via
// the legend; '.' is pcolor.
using Legend = std::map<char, uint32_t>;
void DrawAscii(FrameBuffer& buf, int x0, int y0, const std::vector<std::string>& rows,
               const Legend& legend);
// The w x h pixels at (x0, y0) as ASCII; a colour the legend lacks is '?',
// a point outside the buffer '#'.
std::vector<std::string> ReadAscii(const FrameBuffer& buf, int x0, int y0, int w, int h,
                                   const Legend& legend);

// A 24-bit BMP built byte by byte. Rows are given top row first as screen
// colours; the file stores them bottom-up unless topDown. gap bytes of 0xEE
// lie between the headers and the pixel array; pad bytes are 0xAB so a
// misread stride shows.
struct BmpPicture {
    std::vector<std::vector<uint32_t>> rows;
    bool topDown = false;
    uint16_t bitsPerPixel = 24;
    uint32_t gap = 0;
};
Bytes BuildBmp(const BmpPicture& picture);

#ifndef _WIN32
// Runs fn in a child process and returns its exit code (-1 when it died).
// A child of root drops to an unprivileged user, so file permissions hold;
// fileSizeLimit > 0 caps the size of the files it writes.
int RunInChild(const std::function<int()>& fn, long fileSizeLimit = 0);
#endif
void PutLe32(Bytes& bytes, size_t at, uint32_t value);
uint32_t GetLe32(const Bytes& bytes, size_t at);

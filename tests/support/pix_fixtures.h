// Pictures for tests: palettes, ASCII pixel grids and a scratch folder.
#pragma once
// Pictures for tests: palettes of distinct colours, pixel grids drawn and
// read as ASCII, and the test's own scratch folder.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gfx/framebuffer.h"
#include "rom/quillox_palette.h"
#include "support/bmp_builder.h"
#include "support/byte_order.h"
#include "support/files.h"

// A fresh, empty folder named after the running test, removed with all in
// it when the test ends; the path ends in a separator.
std::string ScratchDir();

// Fifteen distinct ROM colours for slots 1..15.
extern const std::vector<int16_t> kTestSlots;
// A screen colour that no slot of kTestSlots shows.
constexpr uint32_t kStranger = 0x123456;

// A palette whose slot 0 is the transparent colour and whose slots 1..15 are
// the given ROM colours (the rest 0).
palette MakePalette(const std::vector<int16_t>& slots);

// Pixel grids as ASCII: each character of a row names a screen colour via
// the legend; '.' is pcolor.
using Legend = std::map<char, uint32_t>;
// Slots 1..15 of the palette named by their hex digit ('1'..'9', 'a'..'f'),
// and 'x' for kStranger.
Legend SlotLegend(const palette& p);
// Rows of a legend's characters as screen colours, top row first.
std::vector<std::vector<uint32_t>> AsciiColors(const std::vector<std::string>& rows,
                                               const Legend& legend);
void DrawAscii(FrameBuffer& buf, int x0, int y0, const std::vector<std::string>& rows,
               const Legend& legend);
// The w x h pixels at (x0, y0) as ASCII; a colour the legend lacks is '?',
// a point outside the buffer '#'.
std::vector<std::string> ReadAscii(const FrameBuffer& buf, int x0, int y0, int w, int h,
                                   const Legend& legend);

#ifndef _WIN32
// Runs fn in a child process and returns its exit code (-1 when it died).
// A child of root drops to an unprivileged user, so file permissions hold;
// fileSizeLimit > 0 caps the size of the files it writes.
int RunInChild(const std::function<int()>& fn, long fileSizeLimit = 0);
#endif

// The pictures the end-to-end run expects and writes.
#pragma once
// The pictures of the end-to-end run: the frame as the stroke leaves it, the
// bitmap a paint program makes of it, and the frame that bitmap's import
// gives. Colours are 0xRRGGBB.
#include <cstdint>

// The frame after the paint program: 10 x 7, drawn over with new colours.
constexpr int kPaintedWidth = 10, kPaintedHeight = 7;
// Slots 0..15 after the import of the painted bitmap.
extern const uint16_t kImportedSlots[16];

// The slot of each pixel of the imported frame.
int ImportedIndex(int x, int y);
// Screen colours of the stroked and of the imported frame.
uint32_t StrokedRgb(int x, int y);
uint32_t ImportedRgb(int x, int y);

// quillox-e2e-tool exported BMP: the bitmap exported after the stroke.
int Exported(const char* path);
// quillox-e2e-tool paint BMP: writes the frame as changed in a paint program.
int Paint(const char* path);

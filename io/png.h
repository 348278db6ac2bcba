#pragma once
#include <cstdint>
#include <vector>

#include "gfx/framebuffer.h"
#include "rom/io_result.h"
#include "rom/quillox_palette.h"

// Art pixels as palette indices 0..15, rows from the top; 0 is transparent.
struct IndexedPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> indices;
};

// The frame in buf at 1:1 (each artMag x artMag block read at its top-left
// pixel), from the top-left art pixel to the farthest opaque one, 1 x 1
// when there is none. Each opaque pixel becomes the slot a save would store
// for it: the lowest of slots 0..15 with its ROM colour, or 0.
IndexedPicture BufToIndices(const FrameBuffer& buf, const palette& pal);

// A 4-bit indexed PNG of the picture whose palette is slots 0..15, slot 0
// written as the transparent colour and made fully transparent.
IoResult EncodeIndexedPng(const IndexedPicture& pic, const palette& pal,
                          std::vector<unsigned char>& png);

// BufToIndices then EncodeIndexedPng, written to path (UTF-8).
IoResult BufToPng(const char* path, const FrameBuffer& buf, const palette& pal);

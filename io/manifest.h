// The export manifest: its entries, its JSON text and the reading of that text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rom/io_result.h"

// manifest.json beside exported frames: what each file is, so a folder of
// edited pictures can be put back into the ROM. One entry per listed frame;
// frames that several entries share name the same file.
struct ManifestEntry {
    int32_t group = 0;
    int32_t frame = 0;
    std::string file;  // name inside the folder
    int32_t offset = 0;
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    uint32_t crc32 = 0;  // of the file as exported, to tell an edited one
    // A frame of a sheet: its cell, the part of the sheet from pixel
    // (cellX, cellY) that holds it; crc32 is then that of the cell's pixel
    // indices, a byte each, rows from the top. cellWidth 0: a file of its own.
    int32_t cellX = 0, cellY = 0, cellWidth = 0, cellHeight = 0;
    bool InSheet() const { return cellWidth > 0; }
};

struct Manifest {
    std::string format;  // "png" or "bmp"
    std::vector<ManifestEntry> entries;
};

// Deterministic JSON text: the same manifest always gives the same bytes.
std::string ManifestToJson(const Manifest& m);

// Reads the text ManifestToJson writes, and any JSON of the same shape;
// refused with the place and the cause when it is not.
IoResult ParseManifest(const std::string& json, Manifest& m);

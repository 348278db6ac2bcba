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

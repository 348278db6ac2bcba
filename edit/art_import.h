// The import of picture files into frames of the open ROM by the rules of the editor's save.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "edit/rom_map.h"
#include "io/manifest.h"
#include "rom/io_result.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"

// Picture files put back into frames of the open ROM by the rules of the
// editor's save: the picture is captured at 1:1 as an imported picture is,
// the frame must be storable, it may not overwrite what the ROM map knows,
// spill over the bytes behind its own place or grow the file by more than
// kQuietGrowth unless forced, and the ROM is backed up before the first
// write. Every picture is read and every place checked before anything is
// written.

enum class ArtPlace { kEnd, kInPlace, kOffset };

// One picture and the table entries that are pointed at it; all of them
// are drawn with the first entry's palette.
struct ArtImport {
    std::string path;
    std::vector<RomPartRef> entries;
    // A picture written by the export: its top-left pixel is art pixel
    // (left, top), and the header keeps right and bottom where the pixels
    // allow. Without it the picture is placed as the editor places an
    // import: from where the canvas shows the frame's corner.
    bool fromExport = false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    // The frame's offset when it was exported; -1 when unknown.
    int32_t exportedOffset = -1;
    // The frame's cell when the picture is a sheet of frames: the part of
    // it that holds the frame, from its pixel (cellX, cellY); a width of 0
    // takes the whole picture.
    int32_t cellX = 0, cellY = 0, cellWidth = 0, cellHeight = 0;
};

struct ImportOptions {
    ArtPlace place = ArtPlace::kEnd;
    int32_t offset = 0;        // for ArtPlace::kOffset
    bool takePalette = false;  // slots 1..15 from the picture, written to the ROM
    bool force = false;        // write although a check says no
};

struct ImportOutcome : IoResult {
    // Why nothing was written, each a sentence naming the file; or, with
    // force, what was written all the same.
    std::vector<std::string> problems;
    // What was stored, one line per picture.
    std::vector<std::string> stored;
    std::string backup;  // the backup made, empty when none
    // Refused only by checks that force overrules.
    bool forceWouldWrite = false;
};

// The pictures are PNG (an indexed one keeps every index, slots 0..96, as
// the frame's; any other is reduced) or 24-bit BMP, reduced to the group's
// palette.
// romPath is the path the open ROM was opened from. progress(done, total)
// is called after each picture is stored.
ImportOutcome ImportArt(const std::string& romPath, const std::vector<ArtImport>& imports,
                        const ImportOptions& options,
                        const std::function<void(int32_t, int32_t)>& progress);

// Palette files of four formats, chosen by extension: their encoding, export and import.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rom/io_result.h"
#include "rom/quillox_palette.h"

// Palette files of slots 0..15, the format chosen by the name's extension
// (any case). Slot 0 is written as the transparent colour and, on import,
// always becomes it again, whatever the file holds first.
enum class PaletteFormat {
    Unknown,
    Jasc,      // ".pal": "JASC-PAL", "0100", the count, then "R G B" lines
    Gimp,      // ".gpl": "GIMP Palette", optional Name:/Columns:/# lines, "R G B name" lines
    Act,       // ".act": 256 x R, G, B (768 bytes), optionally a count and a clear index (772)
    RomWords,  // ".bin": 16-bit big-endian ROM colours as the ROM stores them (32 bytes)
};
PaletteFormat PaletteFormatOf(const char* path);

std::vector<unsigned char> EncodePaletteFile(PaletteFormat format, const palette& pal);
// Refused, with nothing written, for a name of no known extension.
IoResult ExportPaletteFile(const char* path, const palette& pal);

struct PaletteFileResult : IoResult {
    int colorsInFile = 0;  // more than 16: only the first 16 were taken
};

// Reads up to 16 colours as ROM colours (RGB through c256to32) into
// slots 0..15; a file with fewer fills the rest with the transparent
// colour. Refused, leaving slots untouched, when the file is damaged.
PaletteFileResult DecodePaletteFile(PaletteFormat format, const unsigned char* data, size_t size,
                                    int16_t slots[16]);
// Decodes the file into slots 1..15 of pal and sets slot 0 to the
// transparent colour; a refused file leaves pal as it was.
PaletteFileResult ImportPaletteFile(const char* path, palette& pal);

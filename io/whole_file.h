#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rom/io_result.h"

// Whole files in memory, for the tools that read a file, change it and
// write the result elsewhere. Paths are UTF-8.

// Reads the file into bytes; refused, with the cause, when it cannot be
// opened or read through, or holds more than limit bytes.
IoResult LoadWholeFile(const char* path, std::vector<uint8_t>& bytes, size_t limit);

// Whether a tool may replace or change the file at path, for the commands
// that never write over a file the user may not write unless told to: a
// missing file may be made; refused, with the cause, for a folder, a file
// the system will not open for writing, and one whose mode lets no one
// write it (which the superuser could otherwise write all the same).
IoResult MayReplaceFile(const char* path);

// True when the file name ends in ext (".png"), in any case.
bool HasExtension(const char* path, const char* ext);

// The CRC32 of zlib and PNG files.
uint32_t Crc32(const uint8_t* bytes, size_t n);

// Whole files in memory: loading one under a size limit and writing one all or nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/whole_file.h"
#include "rom/io_result.h"

// Whole files in memory, for the tools that read a file, change it and
// write the result elsewhere. Paths are UTF-8.

// Reads the file into bytes; refused, with the cause, when it cannot be
// opened or read through, or holds more than limit bytes.
IoResult LoadWholeFile(const char* path, std::vector<uint8_t>& bytes, size_t limit);

// Writes bytes to path all or nothing: into a file beside it that replaces
// it only once complete, so a failure leaves the older file or none.
IoResult WriteWholeFile(const char* path, const std::vector<unsigned char>& bytes);

// Whether a tool may replace or change the file at path, for the commands
// that never write over a file the user may not write unless told to: a
// missing file may be made; refused, with the cause, for a folder, a file
// the system will not open for writing, and one whose mode lets no one
// write it (which the superuser could otherwise write all the same).
IoResult MayReplaceFile(const char* path);

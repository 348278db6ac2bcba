// Opening a ROM image: the file, then every table, palette and the first frame read from it.
// Above the readers, which all go through rom_file.
#pragma once
#include "rom/io_result.h"

// Opens the file at path for reading and writing ("r+b") and loads every
// pointer table, every palette and frame 0 of group 0. On failure nothing
// changes and a ROM opened before stays current; the result holds the
// open's errno. A ROM opened before is closed once the new one is open.
IoResult OpenRom(const char* path);
// The same for a tool that only reads the ROM: the file is opened with
// "rb", so a read-only file will do, and every write to it fails.
IoResult OpenRomToRead(const char* path);

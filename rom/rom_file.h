// The open ROM image, the group table and the explicit-seek access every reader goes through.
#pragma once
#include <cstdint>
#include <cstdio>

#include "rom/io_result.h"

// The open ROM image and the place of its next access; see RomSeek.
extern FILE* ROM;
extern int32_t rom_pos;
extern bool rom_open;

// The group table: where each of the 80 art groups keeps its pointer table
// and its palette.
extern const int32_t pdata[80];
extern const int32_t paldata[80];

// The explicit-seek access to ROM that every reader and writer goes
// through: rom_pos is the place of the next access, each access starts
// there, advances rom_pos by the bytes it moved and seeks to it again.

// Sets rom_pos to pos and seeks there; false when the seek fails.
bool RomSeek(int32_t pos);
// Reads up to n bytes at rom_pos; answers how many were read. When the read
// stopped short for an error rather than the end of the file, failure (if
// given) gets its cause.
int32_t RomRead(unsigned char* bytes, int32_t n, IoResult* failure = nullptr);
// Reads up to n bytes ahead, from where the last access left the stream,
// without moving rom_pos: for readers that take their fields from memory
// and then seek once to where the fields they used end.
int32_t RomFetch(unsigned char* bytes, int32_t n);
// Writes n bytes at pos as one operation and pushes them to the file;
// rom_pos ends behind the bytes that were taken. An earlier stream error is
// forgotten first, so only this write is judged, and the cause is that of
// the first call that failed.
IoResult RomWriteAt(int32_t pos, const unsigned char* bytes, int32_t n);

// The art pointer table record, its reading from the ROM and the writing of one entry.
#pragma once
#include <cstdint>

#include "rom/io_result.h"

// One art pointer table; an entry of 0 ends the list.
struct pointer {
    int32_t address;
    int32_t entries[500];
};

// The tables of the 80 groups of the open ROM.
extern pointer pointers[80];

// Stored table words are file offsets plus the SH-2 address of the cartridge.
constexpr int32_t kRomBase = 0x02000000;
// The reader takes at most this many entries (0..128).
constexpr int32_t kMaxTableEntries = 129;

// Reads the table at offset into p, whose entries must be 0 beforehand.
void InitPointer(pointer& p, int32_t offset);
// Bytes the table at offset takes in the file as InitPointer reads it,
// through the word that ends it.
int32_t ReadPointerTableLength(int32_t offset);
// Writes entries[index] back into the table in the ROM and flushes it;
// failed when the index lies outside the record or the write failed.
IoResult WritePointer(pointer& p, int32_t index);
// Reads entries[index] back from the table in the ROM, by the reader's rules
// for one word: after a failed write the record then says what the file holds.
// Failed, leaving the entry as it was, when the word cannot be read.
IoResult ReadPointerEntry(pointer& p, int32_t index);

// The cartridge header's checksum and end address: their fields, the sum and the exit check.
#pragma once
#include <cstdint>

#include "rom/io_result.h"

// Header fields of a Sega cartridge image, both big-endian.
constexpr int32_t kRomSumOffset = 0x18E;  // 16-bit checksum
constexpr int32_t kRomEndOffset = 0x1A4;  // 32-bit offset of the last byte
constexpr int32_t kRomSumStart = 0x200;   // the checksum covers the words from here on

inline constexpr char kRomSumCaption[] = "Quillox art Editor";
// Filled with the stored sum, the computed sum, the stored end address and
// the computed end address, in that order.
inline constexpr char kRomSumQuestion[] =
    "The checksum within the ROM is not identical to the calculated checksum of the ROM\n\n"
    "   Checksum in ROM:\t%i\n   Calculated checksum:\t%i\n   ROM Size in ROM:\t\t%i\n"
    "   Calculated ROM Size:\t%i\n\nWould you like to fix this ROM's checksum?";
inline constexpr char kRomSumNotFixed[] = "The checksum was not fixed...";
// Told instead of the question when the file cannot be read through: no
// repair was offered, so none is said to have failed.
inline constexpr char kRomSumUnreadable[] =
    "The checksum could not be checked: the ROM could not be read to its end. Nothing was "
    "written.";

// Sum of the 16-bit words from 0x200 to the end of the file, modulo 65536.
// Leaves rom_pos at 0.
uint16_t CalcCheckSum();
// The checksum stored in the header. Neither this nor FixRomSum advances
// rom_pos past the field: both leave it at kRomSumOffset.
uint16_t GetRomSum();
// The end address stored in the header (0 when it cannot be read), read
// as GetRomSum reads the checksum: rom_pos is left at kRomEndOffset.
int32_t GetRomEnd();
// Stores sum in the header and flushes it; failed when it did not reach the file.
IoResult FixRomSum(uint16_t sum);

// The window's message boxes: a Yes/No question (true for Yes) and a notice.
using RomSumAsk = bool (*)(const char* text, const char* caption);
using RomSumTell = void (*)(const char* text, const char* caption);

// The exit check: when the header's checksum or end address differs from
// the file, asks whether to repair both, and tells when the repair failed.
// Leaves rom_pos at kRomEndOffset once it has read the header.
void CheckRomSum(RomSumAsk ask, RomSumTell tell);

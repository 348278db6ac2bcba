// Shared small helpers: byte order, the ROM's length, hexadecimal text and a substring.
#pragma once
#include <cstdint>
#include <string>

#include "rom/io_result.h"

// Byte order: every number in the ROM is big-endian, read and written with
// shifts from bytes in file order. IPS patches store 24-bit offsets the same
// way; BMP headers and BPS checksums are little-endian.
inline int32_t GetBE16(const unsigned char* b) {
    return (b[0] << 8) | b[1];
}
inline int32_t GetBE24(const unsigned char* b) {
    return (b[0] << 16) | (b[1] << 8) | b[2];
}
inline int32_t GetBE32(const unsigned char* b) {
    return static_cast<int32_t>((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) |
                                (uint32_t(b[2]) << 8) | uint32_t(b[3]));
}
inline void PutBE16(unsigned char* b, int32_t v) {
    b[0] = static_cast<unsigned char>(v >> 8);
    b[1] = static_cast<unsigned char>(v);
}
inline void PutBE24(unsigned char* b, int32_t v) {
    b[0] = static_cast<unsigned char>(v >> 16);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v);
}
inline void PutBE32(unsigned char* b, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    b[0] = static_cast<unsigned char>(u >> 24);
    b[1] = static_cast<unsigned char>(u >> 16);
    b[2] = static_cast<unsigned char>(u >> 8);
    b[3] = static_cast<unsigned char>(u);
}
inline uint32_t GetLE16(const unsigned char* b) {
    return b[0] | (b[1] << 8);
}
inline uint32_t GetLE32(const unsigned char* b) {
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}
inline void PutLE16(unsigned char* b, uint32_t v) {
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
}
inline void PutLE32(unsigned char* b, uint32_t v) {
    PutLE16(b, v);
    PutLE16(b + 2, v >> 16);
}

// The same for a word whose file bytes were taken into host order as they
// lie: each function is a pure byte reversal, named after the direction it
// is used in.
int32_t jntohl(int32_t fileValue);  // the four bytes reversed
int32_t jhtonl(int32_t hostValue);  // the four bytes reversed
int32_t jntohs(int32_t fileValue);  // low two bytes swapped, 0..65535; higher bits ignored
int16_t jhtons(int16_t hostValue);  // the two bytes swapped

// Length of the open ROM file in bytes; failed, with length -1, when it
// cannot be taken. The stream is left at rom_pos.
IoResult RomLength(int32_t& length);
// RomLength's length: -1 when it cannot be taken.
int32_t lof();

// value in upper-case hexadecimal behind prefix, padded with zeros to at
// least digits digits; a negative value prints as its 32-bit word, as the
// frame list shows a table entry of -1 (FFFFFFFF). The one hexadecimal
// wording of the editor and the tool.
std::string HexText(int64_t value, int digits = 1, const char* prefix = "0x");

// The SC parser's substring: exactly len characters of s from start on, or
// fewer where s ends first; empty for len <= 0 or a start outside s.
std::string jsbstr(const char* s, int start, int len);

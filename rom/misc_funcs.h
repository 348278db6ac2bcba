#pragma once
#include <cstdint>
#include <string>

// Byte order: every number in the ROM is big-endian. Each function is a pure
// byte reversal, named after the direction it is used in.
int32_t jntohl(int32_t fileValue);  // the four bytes reversed
int32_t jhtonl(int32_t hostValue);  // the four bytes reversed
int32_t jntohs(int32_t fileValue);  // low two bytes swapped, 0..65535; higher bits ignored
int16_t jhtons(int16_t hostValue);  // the two bytes swapped

// Length of the open ROM file in bytes, -1 when it cannot be taken. The
// stream is left at rom_pos.
int32_t lof();

// The SC parser's substring: exactly len characters of s from start on, or
// fewer where s ends first; empty for len <= 0 or a start outside s.
std::string jsbstr(const char* s, int start, int len);

// The hexadecimal reading of the number typed into the input box.
#pragma once
#include <cstdint>

// The number typed into the input box: at most its first 9 characters, read
// as hexadecimal the way strtol reads base 16 (leading white space, a sign
// and a "0x" prefix accepted, reading stops at the first other character),
// saturated to the signed 32-bit range on every platform. An entry that
// reads as 0, or as no number at all, gives -1, as a cancelled box does.
int32_t ParseHexEntry(const char* entry);

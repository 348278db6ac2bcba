// Byte reversal, the ROM's length, the one hexadecimal wording and the SC parser's substring.
#include "rom/misc_funcs.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "rom/rom_file.h"

// Formats numbers, reverses byte order, measures the open ROM and cuts substrings. The reversals
// pass through the big-endian Put and Get helpers, so their results do not depend on the host.
// Measuring moves the shared ROM stream to its end and then back to rom_pos, which itself stays
// unchanged.
std::string HexText(int64_t value, int digits, const char* prefix) {
    const unsigned long long bits =
        value < 0 ? static_cast<uint32_t>(value) : static_cast<unsigned long long>(value);
    char text[40];
    std::snprintf(text, sizeof text, "%s%0*llX", prefix, digits, bits);
    return text;
}

// The value's bytes in file order, read back the other way round.
int32_t jntohl(int32_t fileValue) {
    unsigned char b[4];
    PutBE32(b, fileValue);
    // For example, 0x12345678 is laid out as 12 34 56 78 and read back as 0x78563412.
    std::reverse(b, b + 4);
    return GetBE32(b);
}

int32_t jhtonl(int32_t hostValue) {
    return jntohl(hostValue);
}

int32_t jntohs(int32_t fileValue) {
    unsigned char b[2];
    PutBE16(b, fileValue);
    std::swap(b[0], b[1]);
    return GetBE16(b);
}

int16_t jhtons(int16_t hostValue) {
    // The cast restores the sign: 0x0080 swaps to 0x8000, returned as -32768.
    return static_cast<int16_t>(jntohs(hostValue));
}

IoResult RomLength(int32_t& length) {
    length = -1;
    if (ROM == nullptr) return Refuse("no ROM is open", IoKind::kRefused);
    IoResult r;
    long end = -1;
    if (std::fseek(ROM, 0, SEEK_END) != 0) {
        r = CallFailed(CallError(), "the end of the file could not be found");
    } else if ((end = std::ftell(ROM)) < 0) {
        r = CallFailed(CallError(), "the end of the file could not be found");
    } else if (end > INT32_MAX) {
        r = Refuse("the file is larger than 2 GiB", IoKind::kTooLarge);
    }
    // Runs after a failure too; r already holds that errno, so this seek cannot disturb it.
    std::fseek(ROM, rom_pos, SEEK_SET);
    if (r.ok) length = static_cast<int32_t>(end);
    return r;
}

int32_t lof() {
    int32_t length;
    RomLength(length);
    return length;
}

std::string jsbstr(const char* s, int start, int len) {
    if (s == nullptr || len <= 0 || start < 0) return std::string();
    size_t n = std::strlen(s);
    if (static_cast<size_t>(start) >= n) return std::string();
    // Comparing len with what remains avoids computing start + len, which could overflow.
    size_t take = n - static_cast<size_t>(start);
    if (static_cast<size_t>(len) < take) take = static_cast<size_t>(len);
    return std::string(s + start, take);
}

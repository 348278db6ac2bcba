// The input box's number parsing against a reading written out by hand.
#include <cstdint>
#include <string>

#include "fuzz/harness.h"
#include "io/hex_entry.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads at most nine characters, so nine hex digits need 36 bits and the 64-bit sum cannot
// overflow before it is clamped: "FFFFFFFFF" ends as INT32_MAX. A result of 0 becomes -1, so "",
// "zz" and "0" all give -1.
int32_t Expected(const std::string& typed) {
    std::string s = typed.substr(0, 9);
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // The prefix is skipped only if a hex digit follows it: "0x1F" gives 31, while "0xg" stops at
    // the x, reads 0 and gives -1.
    bool prefix = i + 2 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X');
    if (prefix && HexDigit(s[i + 2]) >= 0) i += 2;
    int64_t value = 0;
    for (; i < s.size() && HexDigit(s[i]) >= 0; ++i) value = value * 16 + HexDigit(s[i]);
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return value == 0 ? -1 : static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string typed(reinterpret_cast<const char*>(data), size);
    // ParseHexEntry gets a C string and sees nothing behind the first NUL, so the expected reading
    // is cut there too.
    typed = typed.substr(0, typed.find('\0'));
    FUZZ_CHECK(ParseHexEntry(typed.c_str()) == Expected(typed));
    return 0;
}

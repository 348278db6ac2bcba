// Reading the number typed into the input box as hexadecimal.
#include "io/hex_entry.h"

#include <cstdlib>
#include <string>

int32_t ParseHexEntry(const char* entry) {
    if (entry == nullptr) return -1;
    // Nine hexadecimal digits always fit in long long, so the 32-bit
    // saturation is ours, not the platform's long.
    std::string text = std::string(entry).substr(0, 9);
    long long value = std::strtoll(text.c_str(), nullptr, 16);
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return value == 0 ? -1 : static_cast<int32_t>(value);
}

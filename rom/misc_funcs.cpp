#include "rom/misc_funcs.h"

#include <cstdio>
#include <cstring>

#include "rom/rom_file.h"

int32_t jntohl(int32_t fileValue) {
    uint32_t v = static_cast<uint32_t>(fileValue);
    return static_cast<int32_t>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) |
                                (v << 24));
}

int32_t jhtonl(int32_t hostValue) {
    return jntohl(hostValue);
}

int32_t jntohs(int32_t fileValue) {
    return ((fileValue & 0xFF) << 8) | ((fileValue >> 8) & 0xFF);
}

int16_t jhtons(int16_t hostValue) {
    return static_cast<int16_t>(jntohs(hostValue));
}

int32_t lof() {
    if (ROM == nullptr) return -1;
    long length = -1;
    if (std::fseek(ROM, 0, SEEK_END) == 0) length = std::ftell(ROM);
    std::fseek(ROM, rom_pos, SEEK_SET);
    return length < 0 ? -1 : static_cast<int32_t>(length);
}

std::string jsbstr(const char* s, int start, int len) {
    if (s == nullptr || len <= 0 || start < 0) return std::string();
    size_t n = std::strlen(s);
    if (static_cast<size_t>(start) >= n) return std::string();
    size_t take = n - static_cast<size_t>(start);
    if (static_cast<size_t>(len) < take) take = static_cast<size_t>(len);
    return std::string(s + start, take);
}

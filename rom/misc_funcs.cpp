#include "rom/misc_funcs.h"

#include <cstring>

std::string jsbstr(const char* s, int start, int len) {
    if (s == nullptr || len <= 0 || start < 0) return std::string();
    size_t n = std::strlen(s);
    if (static_cast<size_t>(start) >= n) return std::string();
    size_t take = n - static_cast<size_t>(start);
    if (static_cast<size_t>(len) < take) take = static_cast<size_t>(len);
    return std::string(s + start, take);
}

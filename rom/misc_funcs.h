#pragma once
#include <cstdint>
#include <string>

// The SC parser's substring: exactly len characters of s from start on, or
// fewer where s ends first; empty for len <= 0 or a start outside s.
std::string jsbstr(const char* s, int start, int len);

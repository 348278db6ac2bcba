#pragma once
#include <cstdint>

// One art pointer table; an entry of 0 ends the list.
struct pointer {
    int32_t address;
    int32_t entries[500];
};

void InitPointer(pointer& p, int32_t offset);

// The CRC32, from the PNG library that the readers already link.
#include "io/crc32.h"

#include <lodepng.h>

uint32_t Crc32(const uint8_t* bytes, size_t n) {
    return lodepng_crc32(bytes, n);
}

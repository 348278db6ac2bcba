// The CRC32 of zlib and PNG files, which BPS patches and the export manifest use as well.
#pragma once
#include <cstddef>
#include <cstdint>

uint32_t Crc32(const uint8_t* bytes, size_t n);

// Big- and little-endian numbers in test bytes.
#pragma once
// Numbers in test bytes, by shifts in file order: big-endian as the ROM
// stores them, little-endian as BMP headers do. Reading or writing outside
// the bytes is a mistake of the test; std::vector::at stops it.
#include <cstddef>
#include <cstdint>
#include <vector>

inline uint16_t BE16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b.at(at) << 8 | b.at(at + 1));
}

inline uint32_t BE32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b.at(at)} << 24 | uint32_t{b.at(at + 1)} << 16 | uint32_t{b.at(at + 2)} << 8 |
           b.at(at + 3);
}

inline uint32_t LE32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b.at(at + 3)} << 24 | uint32_t{b.at(at + 2)} << 16 |
           uint32_t{b.at(at + 1)} << 8 | b.at(at);
}

inline void PutBE16(std::vector<uint8_t>& b, size_t at, uint16_t value) {
    b.at(at) = static_cast<uint8_t>(value >> 8);
    b.at(at + 1) = static_cast<uint8_t>(value);
}

inline void PutBE32(std::vector<uint8_t>& b, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(value >> (24 - 8 * i));
}

inline void PutLE32(std::vector<uint8_t>& b, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

// The ROM header's checksum: the sum of the 16-bit words from 0x200 to the
// end, a last odd byte as a high byte.
inline uint16_t WordSum(const std::vector<uint8_t>& b) {
    uint32_t sum = 0;
    for (size_t i = 0x200; i < b.size(); i += 2) {
        sum += b[i] * 256u + (i + 1 < b.size() ? b[i + 1] : 0u);
    }
    return static_cast<uint16_t>(sum);
}

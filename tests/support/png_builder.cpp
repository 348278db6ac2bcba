// PNG files for tests, built byte by byte with stored deflate blocks.
#include "support/png_builder.h"

namespace {

// Assembles a PNG in memory from a PngSpec. BuildPng has Scanlines pack the samples into rows,
// StoredZlib wraps those in a zlib stream without compressing them, and AddChunk frames each part
// with its length, type and CRC. The spec is taken as it is, so samples must hold at least width *
// height * channels values. FindPngChunk goes the other way and walks the chunks of a finished
// file.
void PutBe32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The CRC covers type and data but not the length, so start is taken after the length is written.
// type needs at least four characters.
void AddChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBe32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, PngCrc(out.data() + start, out.size() - start));
}

// Grey, palette and any type without a case count as one sample per pixel.
int Channels(uint8_t colorType) {
    switch (colorType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
    }
    return 1;
}

// One row of the given pixels (x0, x0 + step, ...) as filtered scanline
// bytes: the filter byte 0, then the samples packed high bits first, the
// last byte padded with zero bits.
Bytes Scanline(const PngSpec& layout, uint32_t y, uint32_t x0, uint32_t step) {
    Bytes line = {0};
    int channels = Channels(layout.colorType);
    uint32_t acc = 0;
    int bits = 0;
    for (uint32_t x = x0; x < layout.width; x += step) {
        for (int c = 0; c < channels; c++) {
            uint16_t v = layout.samples[(static_cast<size_t>(y) * layout.width + x) * channels + c];
            if (layout.bitDepth == 16) {
                line.push_back(static_cast<uint8_t>(v >> 8));
                line.push_back(static_cast<uint8_t>(v));
                continue;
            }
            // The mask keeps an oversized sample from spilling into its neighbours. At depth 2,
            // the samples 1, 2, 3, 0 join as 01 10 11 00 and give the byte 0x6C.
            acc = (acc << layout.bitDepth) | (v & ((1u << layout.bitDepth) - 1));
            bits += layout.bitDepth;
            // Depths that are no PNG depth (3, say) straddle bytes.
            while (bits >= 8) {
                // At depth 3, the samples 7, 0, 7 make 111000111: 0xE3 goes out and one set bit
                // waits in acc. If the row ends there, the padding below turns it into 0x80.
                bits -= 8;
                line.push_back(static_cast<uint8_t>(acc >> bits));
                acc &= (1u << bits) - 1;
            }
        }
    }
    if (bits > 0) line.push_back(static_cast<uint8_t>(acc << (8 - bits)));
    return line;
}

Bytes Scanlines(const PngSpec& layout) {
    Bytes out;
    if (!layout.interlaced) {
        for (uint32_t y = 0; y < layout.height; y++) {
            Bytes line = Scanline(layout, y, 0, 1);
            out.insert(out.end(), line.begin(), line.end());
        }
        return out;
    }
    // Adam7: pass p takes the pixels from (x0, y0) every (dx, dy); a pass
    // without pixels has no scanlines at all.
    const uint32_t x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
    const uint32_t dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    for (int p = 0; p < 7; p++) {
        // Scanline would still return a lone filter byte for such a pass. Missing rows need no
        // check, as the loop below then does not run.
        if (x0[p] >= layout.width) continue;
        for (uint32_t y = y0[p]; y < layout.height; y += dy[p]) {
            Bytes line = Scanline(layout, y, x0[p], dx[p]);
            out.insert(out.end(), line.begin(), line.end());
        }
    }
    return out;
}

// Taking the remainder at every step keeps both sums within 16 bits. A single zero byte leaves a =
// 1 and b = 1, giving 0x00010001.
uint32_t Adler32(const Bytes& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

Bytes StoredZlib(const Bytes& data) {
    Bytes out = {0x78, 0x01};
    size_t at = 0;
    // The body runs at least once, so empty data still gets a final block of length 0. A block's
    // length has 16 bits: 70000 bytes become blocks of 65535 and 4465, and only the second is
    // marked last.
    do {
        size_t n = data.size() - at < 65535 ? data.size() - at : 65535;
        bool last = at + n == data.size();
        // Bit 0 marks the last block, and the two zero bits above it mean stored. The length
        // follows low byte first, then its complement.
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), data.begin() + at, data.begin() + at + n);
        at += n;
    } while (at < data.size());
    PutBe32(out, Adler32(data));
    return out;
}

}  // namespace

uint32_t PngCrc(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; i++) {
        crc ^= data[i];
        // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return crc ^ 0xFFFFFFFF;
}

Bytes BuildPng(const PngSpec& layout) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutBe32(ihdr, layout.width);
    PutBe32(ihdr, layout.height);
    ihdr.push_back(layout.bitDepth);
    ihdr.push_back(layout.colorType);
    // The compression and filter methods, for which PNG defines only 0.
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(layout.interlaced ? 1 : 0);
    AddChunk(out, "IHDR", ihdr);
    // PNG wants PLTE before tRNS, and both before IDAT.
    if (!layout.palette.empty()) {
        Bytes plte;
        for (const auto& e : layout.palette) plte.insert(plte.end(), e.begin(), e.end());
        AddChunk(out, "PLTE", plte);
    }
    if (!layout.transparency.empty()) AddChunk(out, "tRNS", layout.transparency);
    AddChunk(out, "IDAT", StoredZlib(Scanlines(layout)));
    AddChunk(out, "IEND", {});
    return out;
}

long FindPngChunk(const Bytes& png, const std::string& type) {
    size_t at = 8;
    while (at + 8 <= png.size()) {
        uint32_t len = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (std::string(png.begin() + at + 4, png.begin() + at + 8) == type)
            return static_cast<long>(at);
        // Length, type and CRC take 12 bytes around the data: IHDR at 8 with 13 data bytes leads
        // to 33.
        at += 12 + static_cast<size_t>(len);
    }
    return -1;
}

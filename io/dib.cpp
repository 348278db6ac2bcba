// Clipboard pictures: the frame written as a 24-bit DIB, and a DIB of any usual kind read.
#include "io/dib.h"

#include <string>

#include "io/bmp_header.h"
#include "rom/misc_funcs.h"

namespace {

// Converts between frames and packed DIBs held in memory. For reading, DecodeDib has ReadLayout
// check the header, masks, colour table and row sizes against the input's length, and only then
// walks the pixels with PixelAt, which relies on those checks. For writing, BufToDib lays out a
// plain header and bottom-up 24-bit rows. Both directions use Stride, which rounds a row up to
// whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 12 bytes.
size_t Stride(int64_t width, uint32_t bits) {
    return static_cast<size_t>((width * bits + 31) / 32 * 4);
}

// One colour component under a bit mask, scaled to 0..255.
uint32_t Component(uint32_t pixel, uint32_t mask) {
    // Without this the search for the lowest set bit would never find one.
    if (mask == 0) return 0;
    unsigned shift = 0;
    while (((mask >> shift) & 1) == 0) shift++;
    uint32_t top = mask >> shift;
    // Adding half of top rounds to the nearest value: under mask 0x7C00, top is 31 and a component
    // of 16 gives (4080 + 15) / 31 = 132. The product is 64 bits wide because a mask may cover up
    // to 32 bits.
    return static_cast<uint32_t>((static_cast<uint64_t>((pixel & mask) >> shift) * 255 + top / 2) /
                                 top);
}

// What PixelAt and DecodeDib need to find and decode a pixel. ReadLayout fills it, and its
// contents count only when that succeeds.
struct DibLayout {
    int64_t width = 0;
    int64_t height = 0;  // rows, whatever the order
    bool topDown = false;
    uint32_t bits = 0;
    uint32_t masks[3] = {};  // red, green, blue, for 16 and 32 bits
    // Colours as 0x00BBGGRR, in the order of the pixels' indices.
    std::vector<uint32_t> table;
    // Offset of the first stored row from the start of the data.
    size_t rowsAt = 0;
};

// Sets the three masks, and moves at past them when they lie between the header and what follows
// it.
IoResult ReadMasks(const uint8_t* data, size_t size, uint32_t headerSize, uint32_t compression,
                   DibLayout& dib, size_t& at) {
    if (compression == kBmpRgb) {
        // Uncompressed pixels carry no masks: 16 bits mean five bits per colour, and 32 bits mean
        // one byte per colour with the top byte unused.
        bool five = dib.bits == 16;
        dib.masks[0] = five ? 0x7C00 : 0xFF0000;
        dib.masks[1] = five ? 0x03E0 : 0x00FF00;
        dib.masks[2] = five ? 0x001F : 0x0000FF;
        return IoResult{};
    }
    // A plain info header is followed by the three masks; the later
    // headers hold them at the same place, inside.
    size_t masksAt = kBmpInfoHeaderSize;
    if (masksAt + 12 > size) return Refuse("the bit masks are cut off");
    for (int i = 0; i < 3; i++) dib.masks[i] = GetLE32(data + masksAt + 4 * i);
    if (headerSize == kBmpInfoHeaderSize) at += 12;
    return IoResult{};
}

IoResult ReadLayout(const uint8_t* data, size_t size, DibLayout& dib) {
    BmpInfoHeader header;
    IoResult read = ReadBmpInfoHeader(data, size, header);
    if (read.ok) read = CheckBmpLayout(header, size);
    if (!read.ok) return read;
    dib.width = header.width;
    dib.height = header.rows;
    dib.topDown = header.topDown;
    dib.bits = header.bits;
    // Both factors are below 2^31, so the 64-bit product cannot overflow. Refusing here also
    // bounds the memory that DecodeDib allocates.
    if (dib.width * dib.height > kMaxDibPixels) {
        return Refuse("the picture is " + std::to_string(dib.width) + " x " +
                          std::to_string(dib.height) + " pixels; at most " +
                          std::to_string(kMaxDibPixels) + " can be read",
                      IoKind::kTooLarge);
    }
    const uint32_t headerSize = header.headerSize, compression = header.compression;
    const uint32_t colorsUsed = header.colorsUsed;
    bool masked = dib.bits == 16 || dib.bits == 32;
    // From here on at never exceeds size, which keeps each size - at below from wrapping around.
    // CheckBmpLayout vouches for this first value.
    size_t at = headerSize;
    if (masked) {
        IoResult r = ReadMasks(data, size, headerSize, compression, dib, at);
        if (!r.ok) return r;
    }
    // Pictures of more than 8 bits may carry a table too; their pixels do not use it, but the rows
    // start after it.
    uint64_t entries = colorsUsed;
    if (dib.bits <= 8) {
        uint64_t most = uint64_t{1} << dib.bits;
        // A count of 0 stands for the full table, 16 entries at 4 bits.
        if (entries == 0) entries = most;
        if (entries > most) return Refuse("the colour table is larger than its pixels can use");
    }
    // Dividing the room left, rather than multiplying the claimed count, keeps a huge count from
    // overflowing.
    if (entries > (size - at) / 4) return Refuse("the colour table is cut off");
    for (uint64_t e = 0; e < entries; e++) {
        const uint8_t* q = data + at + 4 * e;
        dib.table.push_back(q[2] | (q[1] << 8) | (static_cast<uint32_t>(q[0]) << 16));
    }
    at += static_cast<size_t>(entries) * 4;
    uint64_t rowBytes = static_cast<uint64_t>(Stride(dib.width, dib.bits)) * dib.height;
    if (rowBytes > size - at) return Refuse("the picture's rows are cut off");
    dib.rowsAt = at;
    return IoResult{};
}

// Screen colour of pixel x of a stored row.
IoResult PixelAt(const DibLayout& dib, const uint8_t* row, int64_t x, uint32_t& color) {
    if (dib.bits <= 8) {
        size_t bit = static_cast<size_t>(x) * dib.bits;
        // The leftmost pixel sits in the highest bits of its byte. At 4 bits, pixel 3 starts at
        // bit 12: byte 1, shift 0, the low half.
        unsigned shift = 8 - dib.bits - static_cast<unsigned>(bit % 8);
        uint32_t entry = (row[bit / 8] >> shift) & ((1u << dib.bits) - 1);
        // The table may be shorter than the bit depth allows, so an index is checked before it is
        // used.
        if (entry >= dib.table.size()) {
            return Refuse("a pixel uses colour " + std::to_string(entry) + " of a table with " +
                          std::to_string(dib.table.size()) + " colours");
        }
        color = dib.table[entry];
        return IoResult{};
    }
    if (dib.bits == 24) {
        const uint8_t* p = row + 3 * x;
        color = p[2] | (p[1] << 8) | (static_cast<uint32_t>(p[0]) << 16);
        return IoResult{};
    }
    uint32_t v = dib.bits == 16 ? GetLE16(row + 2 * x) : GetLE32(row + 4 * x);
    color = Component(v, dib.masks[0]) | (Component(v, dib.masks[1]) << 8) |
            (Component(v, dib.masks[2]) << 16);
    return IoResult{};
}

}  // namespace

std::vector<uint8_t> BufToDib(const FrameBuffer& buf, int32_t mag) {
    RgbPicture pic = BufToRgb(buf, mag);
    size_t stride = Stride(pic.width, 24);
    size_t rowBytes = stride * static_cast<size_t>(pic.height);
    // The zero fill also supplies the row padding and the header fields not set below.
    std::vector<uint8_t> dib(kBmpInfoHeaderSize + rowBytes, 0);
    PutLE32(&dib[0], kBmpInfoHeaderSize);
    PutLE32(&dib[4], static_cast<uint32_t>(pic.width));
    PutLE32(&dib[8], static_cast<uint32_t>(pic.height));  // positive: the bottom row first
    PutLE16(&dib[12], 1);
    PutLE16(&dib[14], 24);
    PutLE32(&dib[16], kBmpRgb);
    PutLE32(&dib[20], static_cast<uint32_t>(rowBytes));
    for (int64_t r = 0; r < pic.height; r++) {
        uint8_t* row = &dib[kBmpInfoHeaderSize + static_cast<size_t>(r) * stride];
        // The picture's rows run from the top, so stored row 0 takes its last one.
        const uint32_t* from = &pic.pixels[static_cast<size_t>((pic.height - 1 - r) * pic.width)];
        for (int64_t x = 0; x < pic.width; x++) {
            row[3 * x] = static_cast<uint8_t>(from[x] >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(from[x] >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(from[x]);
        }
    }
    return dib;
}

IoResult DecodeDib(const uint8_t* data, size_t size, RgbPicture& pic) {
    // The caller's picture is emptied first and filled only at the end, so a refusal halfway
    // through the rows leaves it empty, not partly decoded.
    pic = RgbPicture{};
    DibLayout dib;
    IoResult r = ReadLayout(data, size, dib);
    if (!r.ok) return r;
    std::vector<uint32_t> pixels(static_cast<size_t>(dib.width * dib.height));
    size_t stride = Stride(dib.width, dib.bits);
    for (int64_t y = 0; y < dib.height; y++) {
        int64_t stored = dib.topDown ? y : dib.height - 1 - y;
        const uint8_t* row = data + dib.rowsAt + static_cast<size_t>(stored) * stride;
        for (int64_t x = 0; x < dib.width; x++) {
            r = PixelAt(dib, row, x, pixels[static_cast<size_t>(y * dib.width + x)]);
            if (!r.ok) return r;
        }
    }
    pic.width = dib.width;
    pic.height = dib.height;
    pic.pixels.swap(pixels);
    return IoResult{};
}

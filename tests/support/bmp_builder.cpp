// BMP files for tests, built byte by byte.
#include "support/bmp_builder.h"

#include "support/byte_order.h"

namespace {

// Builds a BMP in memory: zeroed headers are filled in field by field, the pixel rows are
// appended, and the total size is patched in last.
constexpr uint32_t kHeaders = 54;
constexpr uint32_t kDotsPerMetre = 3780;  // 96 dots per inch

}  // namespace

// The width comes from the first row alone, so every row must have that length or the header and
// padding no longer fit the data.
Bytes BuildBmp(const BmpPicture& picture) {
    const int32_t width = picture.rows.empty() ? 0 : static_cast<int32_t>(picture.rows[0].size());
    const int32_t height = static_cast<int32_t>(picture.rows.size());
    // The outer remainder turns 4 into 0: a width of 1 gives 1 byte of padding, a width of 4 gives
    // none.
    const uint32_t pad = (4 - (3 * width) % 4) % 4;
    const uint32_t dataOffset = kHeaders + picture.gap;
    const uint32_t imageSize = static_cast<uint32_t>(height) * (3 * width + pad);
    Bytes b(dataOffset, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutLE32(b, 10, dataOffset);
    PutLE32(b, 14, 40);
    PutLE32(b, 18, static_cast<uint32_t>(width));
    // A negative height marks rows stored top first.
    PutLE32(b, 22, static_cast<uint32_t>(picture.topDown ? -height : height));
    b[26] = 1;
    b[28] = static_cast<uint8_t>(picture.bitsPerPixel);
    b[29] = static_cast<uint8_t>(picture.bitsPerPixel >> 8);
    if (picture.sizeAndResolution) {
        PutLE32(b, 34, imageSize);
        PutLE32(b, 38, kDotsPerMetre);
        PutLE32(b, 42, kDotsPerMetre);
    }
    for (uint32_t i = kHeaders; i < dataOffset; i++) b[i] = 0xEE;
    for (int32_t r = 0; r < height; r++) {
        const std::vector<uint32_t>& row = picture.rows[picture.topDown ? r : height - 1 - r];
        for (uint32_t c : row) {
            b.push_back(static_cast<uint8_t>(c >> 16));
            b.push_back(static_cast<uint8_t>(c >> 8));
            b.push_back(static_cast<uint8_t>(c));
        }
        b.insert(b.end(), pad, picture.padByte);
    }
    // The file size is known only once all rows are in.
    PutLE32(b, 2, static_cast<uint32_t>(b.size()));
    return b;
}

// Reading the bitmap information header of a BMP file or a clipboard picture.
// Shared by the BMP import, the clipboard's pictures and the size probe of the command-line import.
#include "io/bmp_header.h"

#include <string>

#include "rom/misc_funcs.h"

// Decodes a bitmap information header in two steps: ReadBmpInfoHeader takes the little-endian
// fields out of the bytes, and CheckBmpLayout then judges them for a reader that follows the
// layout. The reading refuses only input that ends before the bits per pixel, so odd values reach
// the caller as stored. The check needs a header already filled by the reading, and the size of
// the same bytes.
IoResult ReadBmpInfoHeader(const uint8_t* data, size_t size, BmpInfoHeader& header) {
    header = BmpInfoHeader{};
    if (size < kBmpInfoFieldsToBits) return Refuse("the picture's header is cut off");
    header.headerSize = GetLE32(data);
    header.storedWidth = static_cast<int32_t>(GetLE32(data + 4));
    header.storedHeight = static_cast<int32_t>(GetLE32(data + 8));
    header.planes = GetLE16(data + 12);
    header.bits = GetLE16(data + 14);
    if (size >= kBmpInfoHeaderSize) {
        header.compression = GetLE32(data + 16);
        header.colorsUsed = GetLE32(data + 32);
    }
    const int32_t width = header.storedWidth, height = header.storedHeight;
    if (width > 0 && height != 0) {
        header.width = width;
        header.topDown = height < 0;
        // Widened before the sign changes, because INT32_MIN has no positive 32-bit counterpart. A
        // stored height of -5 gives 5 rows.
        header.rows = height < 0 ? -static_cast<int64_t>(height) : height;
    }
    return IoResult{};
}

IoResult CheckBmpLayout(const BmpInfoHeader& header, size_t size) {
    if (size < kBmpInfoHeaderSize) return Refuse("the picture's header is cut off");
    // The upper bound lets a caller use headerSize as an offset into the data.
    if (header.headerSize < kBmpInfoHeaderSize || header.headerSize > size) {
        return Refuse("the picture's header has an unknown size (" +
                      std::to_string(header.headerSize) + " bytes)");
    }
    // Width is also 0 here for a negative stored width or a stored height of 0, so the message
    // quotes the stored numbers.
    if (header.width == 0 || header.storedHeight == INT32_MIN) {
        return Refuse("the picture is " + std::to_string(header.storedWidth) + " x " +
                      std::to_string(header.storedHeight) + " pixels");
    }
    if (header.planes != 1) {
        return Refuse("the picture has " + std::to_string(header.planes) + " planes instead of 1");
    }
    const uint32_t b = header.bits;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) {
        return Refuse("pictures of " + std::to_string(b) + " bits per pixel");
    }
    const bool masked = b == 16 || b == 32;
    if (header.compression != kBmpRgb && !(header.compression == kBmpBitFields && masked)) {
        return Refuse("the picture is compressed (method " + std::to_string(header.compression) +
                      ")");
    }
    return IoResult{};
}

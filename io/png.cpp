#include "io/png.h"

#include <lodepng.h>

#include <string>

#include "gfx/art-buf.h"
#include "io/export.h"

namespace {

bool IsOpaque(int32_t pixel) {
    return pixel >= 0 && static_cast<uint32_t>(pixel) != pcolor;
}

int32_t SampleAt(const FrameBuffer& buf, int64_t x, int64_t y) {
    return buf.GetPixel(static_cast<int>(x * artMag), static_cast<int>(y * artMag));
}

std::string LodeReason(unsigned error) {
    return std::string("the PNG library says: ") + lodepng_error_text(error);
}

}  // namespace

IndexedPicture BufToIndices(const FrameBuffer& buf, const palette& pal) {
    int64_t columns = (buf.width + artMag - 1) / artMag;
    int64_t rows = (buf.height + artMag - 1) / artMag;
    int64_t maxX = 0;
    int64_t maxY = 0;
    for (int64_t y = 0; y < rows; y++) {
        for (int64_t x = 0; x < columns; x++) {
            if (!IsOpaque(SampleAt(buf, x, y))) continue;
            if (x > maxX) maxX = x;
            if (y > maxY) maxY = y;
        }
    }
    IndexedPicture pic;
    pic.width = static_cast<int32_t>(maxX + 1);
    pic.height = static_cast<int32_t>(maxY + 1);
    pic.indices.assign(static_cast<size_t>(pic.width) * pic.height, 0);
    for (int64_t y = 0; y < pic.height; y++) {
        for (int64_t x = 0; x < pic.width; x++) {
            int32_t v = SampleAt(buf, x, y);
            if (!IsOpaque(v)) continue;
            pic.indices[static_cast<size_t>(y * pic.width + x)] =
                static_cast<uint8_t>(GetColorPalette(pal, static_cast<uint32_t>(v)));
        }
    }
    return pic;
}

IoResult EncodeIndexedPng(const IndexedPicture& pic, const palette& pal,
                          std::vector<unsigned char>& png) {
    lodepng::State state;
    state.encoder.auto_convert = 0;
    LodePNGColorMode* modes[] = {&state.info_png.color, &state.info_raw};
    for (LodePNGColorMode* mode : modes) {
        mode->colortype = LCT_PALETTE;
        mode->bitdepth = 4;
        for (int s = 0; s < 16; s++) {
            uint32_t c = s == 0 ? pcolor : c32to256(pal.colors[s]);
            unsigned alpha = s == 0 ? 0 : 255;
            unsigned error =
                lodepng_palette_add(mode, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, alpha);
            if (error != 0) return Refuse(LodeReason(error));
        }
    }
    // Raw pixels below 8 bits run on from row to row without padding.
    std::vector<unsigned char> packed((pic.indices.size() + 1) / 2, 0);
    for (size_t i = 0; i < pic.indices.size(); i++) {
        packed[i / 2] |= static_cast<unsigned char>((pic.indices[i] & 15) << (i % 2 ? 0 : 4));
    }
    png.clear();
    unsigned error = lodepng::encode(png, packed.data(), static_cast<unsigned>(pic.width),
                                     static_cast<unsigned>(pic.height), state);
    if (error != 0) return Refuse(LodeReason(error));
    return IoResult{};
}

IoResult BufToPng(const char* path, const FrameBuffer& buf, const palette& pal) {
    std::vector<unsigned char> png;
    IoResult r = EncodeIndexedPng(BufToIndices(buf, pal), pal, png);
    if (!r.ok) return r;
    return WriteWholeFile(path, png);
}

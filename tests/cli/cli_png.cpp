// The command-line tests' PNG reader, over the PNG library.
#include "cli_png.h"

#include <gtest/gtest.h>

#include "support/files.h"

std::vector<unsigned char> PngIndices(const std::string& file, unsigned& w, unsigned& h,
                                      LodePNGColorMode& mode) {
    Bytes png = ReadBytes(file);
    std::vector<unsigned char> pixels;
    lodepng::State state;
    state.decoder.color_convert = 0;
    EXPECT_EQ(lodepng::decode(pixels, w, h, state, png), 0u);
    lodepng_color_mode_copy(&mode, &state.info_png.color);
    EXPECT_EQ(mode.colortype, LCT_PALETTE);
    std::vector<unsigned char> indices(static_cast<size_t>(w) * h);
    // The library hands rows over without padding bits between them.
    unsigned bits = mode.bitdepth;
    for (size_t i = 0; i < indices.size() && !pixels.empty(); i++) {
        size_t bit = i * bits;
        indices[i] = (pixels[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
    }
    return indices;
}

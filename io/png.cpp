// The PNG export of the frame as a 4-bit indexed picture, and the PNG reading and import.
#include "io/png.h"

#include <lodepng.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gfx/art-buf.h"
#include "io/file_names.h"
#include "io/whole_file.h"

namespace {

constexpr size_t kMaxPngFileBytes = 64 * 1024 * 1024;
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::string LodeReason(unsigned error) {
    return std::string("the PNG library says: ") + lodepng_error_text(error);
}

uint32_t Screen(const unsigned char* rgba) {
    return rgba[0] | (rgba[1] << 8) | (static_cast<uint32_t>(rgba[2]) << 16);
}

// Raw pixels below 8 bits run on from row to row without padding, the
// leftmost pixel in the highest bits.
unsigned EntryAt(const std::vector<unsigned char>& raw, size_t i, unsigned bits) {
    size_t bit = i * bits;
    unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
    return (raw[bit / 8] >> shift) & ((1u << bits) - 1);
}

IoResult TakeIndices(const std::vector<unsigned char>& raw, const LodePNGColorMode& mode,
                     size_t count, PngPicture& pic) {
    pic.indexed = true;
    for (size_t e = 0; e < mode.palettesize; e++) {
        pic.entries.push_back(Screen(mode.palette + 4 * e));
        pic.clearEntries.push_back(e == 0 || mode.palette[4 * e + 3] == 0);
    }
    pic.indices.resize(count);
    pic.rgb.pixels.resize(count);
    for (size_t i = 0; i < count; i++) {
        unsigned entry = EntryAt(raw, i, mode.bitdepth);
        if (entry >= mode.palettesize) {
            return Refuse("a pixel uses palette entry " + std::to_string(entry) +
                          " of a palette with " + std::to_string(mode.palettesize) + " entries");
        }
        pic.indices[i] = static_cast<uint8_t>(entry);
        pic.rgb.pixels[i] = pic.clearEntries[entry] ? kClearPixel : pic.entries[entry];
    }
    return IoResult{};
}

IoResult TakeColors(const std::vector<unsigned char>& raw, const LodePNGColorMode& mode, unsigned w,
                    unsigned h, PngPicture& pic) {
    LodePNGColorMode rgba;
    lodepng_color_mode_init(&rgba);
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    unsigned error = lodepng_convert(pixels.data(), raw.data(), &rgba, &mode, w, h);
    lodepng_color_mode_cleanup(&rgba);
    if (error != 0) return Refuse(LodeReason(error));
    pic.rgb.pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < pic.rgb.pixels.size(); i++) {
        const unsigned char* p = &pixels[4 * i];
        pic.rgb.pixels[i] = p[3] == 0 ? kClearPixel : Screen(p);
    }
    return IoResult{};
}

void DrawIndexed(const PngPicture& pic, const ImportArea& area, int32_t flags, FrameBuffer& buf,
                 palette& pal) {
    if (flags & kBitmapPaletteFlag) {
        for (size_t e = 1; e < pic.entries.size() && e < 16; e++) {
            pal.colors[e] = c256to32(pic.entries[e]);
        }
    }
    pal.colors[0] = c256to32(pcolor);
    for (int64_t y = area.top; y < area.bottom; y++) {
        for (int64_t x = area.left; x < area.right; x++) {
            uint8_t entry = pic.indices[static_cast<size_t>(y * pic.rgb.width + x)];
            uint32_t color = pic.clearEntries[entry] ? pcolor : c32to256(pal.colors[entry]);
            DrawArtPixel(buf, x - area.left, y - area.top, color);
        }
    }
}

}  // namespace

IndexedPicture BufToIndices(const FrameBuffer& buf, const palette& pal) {
    RgbPicture frame = BufToRgb(buf);
    IndexedPicture pic;
    pic.width = static_cast<int32_t>(frame.width);
    pic.height = static_cast<int32_t>(frame.height);
    pic.indices.assign(frame.pixels.size(), 0);
    for (size_t i = 0; i < frame.pixels.size(); i++) {
        if (frame.pixels[i] == pcolor) continue;
        pic.indices[i] = static_cast<uint8_t>(GetColorPalette(pal, frame.pixels[i]));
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

IoResult DecodePng(const unsigned char* data, size_t size, PngPicture& pic) {
    pic = PngPicture{};
    lodepng::State state;
    unsigned w = 0, h = 0;
    unsigned error = lodepng_inspect(&w, &h, &state, data, size);
    if (error != 0) return Refuse(LodeReason(error));
    if (static_cast<uint64_t>(w) * h > static_cast<uint64_t>(kMaxPngPixels)) {
        return Refuse("the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                      " pixels; at most " + std::to_string(kMaxPngPixels) + " can be read");
    }
    state.decoder.color_convert = 0;
    std::vector<unsigned char> raw;
    error = lodepng::decode(raw, w, h, state, data, size);
    if (error != 0) return Refuse(LodeReason(error));
    const LodePNGColorMode& mode = state.info_png.color;
    IoResult r = mode.colortype == LCT_PALETTE && mode.palettesize <= 16
                     ? TakeIndices(raw, mode, static_cast<size_t>(w) * h, pic)
                     : TakeColors(raw, mode, w, h, pic);
    if (!r.ok) {
        pic = PngPicture{};
        return r;
    }
    pic.rgb.width = w;
    pic.rgb.height = h;
    return r;
}

IoResult ReadPng(const char* path, PngPicture& pic) {
    std::vector<uint8_t> bytes;
    IoResult r = LoadWholeFile(path, bytes, kMaxPngFileBytes);
    if (!r.ok) return r;
    return DecodePng(bytes.data(), bytes.size(), pic);
}

IoResult PngToBuf(const char* path, FrameBuffer& buf, palette& pal, int32_t flags, int32_t top,
                  int32_t left, int32_t bottom, int32_t right) {
    PngPicture pic;
    IoResult r = ReadPng(path, pic);
    if (!r.ok) return r;
    if (!pic.indexed) return RgbPictureToBuf(pic.rgb, buf, pal, flags, top, left, bottom, right);
    ImportArea area;
    r = ChooseImportArea(pic.rgb.width, pic.rgb.height, top, left, bottom, right, area);
    if (!r.ok) return r;
    DrawIndexed(pic, area, flags, buf, pal);
    return r;
}

bool IsPngFile(const char* path) {
    if (HasExtension(path, ".png")) return true;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    unsigned char head[8] = {};
    size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return got == sizeof head && std::memcmp(head, kPngSignature, sizeof head) == 0;
}

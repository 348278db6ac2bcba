// The PNG export of the frame as a 4-bit indexed picture, and the PNG reading and import.
#include "io/png.h"

#include <lodepng.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "gfx/art-buf.h"
#include "io/file_names.h"
#include "io/whole_file.h"

namespace {

// Turns the drawn frame into an indexed PNG and brings PNG files back into the buffer. On export,
// BufToIndices finds a palette slot for each pixel, EncodeIndexedPng packs the slots with their
// palette, and the bytes reach the disk only if that succeeded. On import, ReadPng loads the file
// and DecodePng splits it into entry numbers and screen colours. PngToBuf then draws small
// palettes slot for slot and sends other pictures through the shared colour reduction.
constexpr size_t kMaxPngFileBytes = 64 * 1024 * 1024;
constexpr int32_t kPaletteSlots = 97;
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::string LodeReason(unsigned error) {
    return std::string("the PNG library says: ") + lodepng_error_text(error);
}

// Packs red into the lowest byte and blue into the third: the bytes 255, 128, 0 give 0x000080FF.
// Alpha is dropped, so callers test it themselves.
uint32_t Screen(const unsigned char* rgba) {
    return rgba[0] | (rgba[1] << 8) | (static_cast<uint32_t>(rgba[2]) << 16);
}

// Raw pixels below 8 bits run on from row to row without padding, the
// leftmost pixel in the highest bits.
unsigned EntryAt(const std::vector<unsigned char>& raw, size_t i, unsigned bits) {
    // With 2-bit pixels, pixel 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4 and
    // masked with 3. At 8 bits the shift is 0 and the byte comes out whole.
    size_t bit = i * bits;
    unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
    return (raw[bit / 8] >> shift) & ((1u << bits) - 1);
}

// Copies the palette first, since the pixel loop needs its size and its clear flags. On a refusal
// pic is left half filled; DecodePng empties it.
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
        // The bit depth can allow more numbers than the palette has entries: a 4-bit pixel may say
        // 12 where only 10 exist. The test must come before entry is used to look into
        // clearEntries and entries.
        if (entry >= mode.palettesize) {
            return Refuse("a pixel uses palette entry " + std::to_string(entry) +
                          " of a palette with " + std::to_string(mode.palettesize) + " entries");
        }
        pic.indices[i] = static_cast<uint8_t>(entry);
        pic.rgb.pixels[i] = pic.clearEntries[entry] ? kClearPixel : pic.entries[entry];
    }
    return IoResult{};
}

// A freshly initialised colour mode is 8-bit RGBA, hence 4 bytes per pixel. Only alpha 0 makes a
// pixel clear; a partly transparent one keeps its colour at full strength. Width and height are
// left for DecodePng to set.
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

// Expects at most 16 entries. The palette is settled before the first pixel because each pixel
// takes the colour of its slot in pal, not that of the PNG's entry. Without kBitmapPaletteFlag the
// picture therefore shows in the colours already in pal.
void DrawIndexed(const PngPicture& pic, const ImportArea& area, int32_t flags, FrameBuffer& buf,
                 palette& pal, int32_t mag) {
    if (flags & kBitmapPaletteFlag) {
        // Entry 0 is skipped because slot 0 is set to the transparent colour below, whatever the
        // file holds there.
        for (size_t e = 1; e < pic.entries.size() && e < 16; e++) {
            pal.colors[e] = c256to32(pic.entries[e]);
        }
    }
    pal.colors[0] = c256to32(pcolor);
    for (int64_t y = area.top; y < area.bottom; y++) {
        for (int64_t x = area.left; x < area.right; x++) {
            uint8_t entry = pic.indices[static_cast<size_t>(y * pic.rgb.width + x)];
            uint32_t color = pic.clearEntries[entry] ? pcolor : c32to256(pal.colors[entry]);
            DrawArtPixel(buf, x - area.left, y - area.top, color, mag);
        }
    }
}

// Raw pixels below 8 bits run on from row to row without padding.
std::vector<unsigned char> PackedNibbles(const std::vector<uint8_t>& indices) {
    // The indices 1, 2, 3 become the bytes 0x12 and 0x30: even positions go to the high half, and
    // an odd count leaves the last low half 0.
    std::vector<unsigned char> packed((indices.size() + 1) / 2, 0);
    for (size_t i = 0; i < indices.size(); i++) {
        packed[i / 2] |= static_cast<unsigned char>((indices[i] & 15) << (i % 2 ? 0 : 4));
    }
    return packed;
}

// A palette whose slots all draw in colours of their own, none of them the
// transparent one: drawn with it, a frame shows its index in every pixel.
palette IndexCodes() {
    palette codes{};
    for (int32_t s = 0; s < kPaletteSlots; s++) codes.colors[s] = static_cast<int16_t>(s + 1);
    return codes;
}

// Keyed by screen colour, as that is what reading a pixel back from a buffer gives.
std::map<uint32_t, int32_t> CodedIndices(const palette& codes) {
    std::map<uint32_t, int32_t> indexOf;
    for (int32_t s = 0; s < kPaletteSlots; s++) indexOf[c32to256(codes.colors[s])] = s;
    return indexOf;
}

// The top-left pixel of art pixel (x, y) of buf at mag.
int32_t SampleAt(const FrameBuffer& buf, int64_t x, int64_t y, int32_t mag) {
    return buf.GetPixel(static_cast<int>(x * mag), static_cast<int>(y * mag));
}

}  // namespace

// Pixels equal to pcolor keep the 0 they were assigned; the others go through GetColorPalette.
// This looks only at colour, so it can't tell apart two slots that share one.
IndexedPicture BufToIndices(const FrameBuffer& buf, const palette& pal, int32_t mag) {
    RgbPicture frame = BufToRgb(buf, mag);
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

// Starts from the colour-only answer, then draws the frame again into a scratch buffer with the
// coded palette, where each pixel's colour tells its slot. A slot replaces the first answer only
// where its colour in pal is what the canvas shows. If slots 3 and 20 share a colour, a pixel
// first given 3 becomes 20 when the frame drew it with 20.
IndexedPicture BufToIndices(const FrameBuffer& buf, const palette& pal, art& frame, int32_t mag) {
    IndexedPicture pic = BufToIndices(buf, pal, mag);
    FrameBuffer drawn;
    // Same size and same mag as buf, so one pair of coordinates names the same art pixel in both.
    drawn.Init(buf.width, buf.height);
    palette codes = IndexCodes();
    ArtToBuf(frame, codes, drawn, mag);
    const std::map<uint32_t, int32_t> indexOf = CodedIndices(codes);
    for (int32_t y = 0; y < pic.height; y++) {
        for (int32_t x = 0; x < pic.width; x++) {
            uint8_t& index = pic.indices[static_cast<size_t>(y) * pic.width + x];
            // Index 0 alone doesn't prove a transparent pixel: an opaque one whose colour was
            // found in no low slot may have it too. Only the canvas colour separates them.
            if (index == 0 && SampleAt(buf, x, y, mag) == static_cast<int32_t>(pcolor)) continue;
            auto found = indexOf.find(static_cast<uint32_t>(SampleAt(drawn, x, y, mag)));
            if (found == indexOf.end()) continue;
            const int32_t slot = found->second;
            // A pixel painted over since the frame was drawn fails this test and keeps its first
            // answer.
            if (c32to256(pal.colors[slot]) == static_cast<uint32_t>(SampleAt(buf, x, y, mag))) {
                index = static_cast<uint8_t>(slot);
            }
        }
    }
    drawn.Delete();
    return pic;
}

IoResult EncodeIndexedPng(const IndexedPicture& pic, const palette& pal,
                          std::vector<unsigned char>& png) {
    int32_t highest = 0;
    for (uint8_t index : pic.indices) highest = std::max<int32_t>(highest, index);
    // Must precede the palette loop, which reads pal.colors up to the highest index.
    if (highest >= kPaletteSlots) {
        return Refuse("a pixel names palette slot " + std::to_string(highest) +
                          ", beyond the palette's " + std::to_string(kPaletteSlots) + " slots",
                      IoKind::kRefused);
    }
    // Highest index 15 gives 16 entries at 4 bits, 16 gives 17 entries at 8 bits, and 96 gives all
    // 97.
    const int32_t entries = highest < 16 ? 16 : highest + 1;
    const unsigned bits = highest < 16 ? 4 : 8;
    lodepng::State state;
    // Left on, the encoder would pick a colour type of its own, and the slot numbers might not
    // survive.
    state.encoder.auto_convert = 0;
    // One mode describes the file and the other the bytes handed in. Both get the same palette and
    // depth, so the encoder has nothing to convert.
    LodePNGColorMode* modes[] = {&state.info_png.color, &state.info_raw};
    for (LodePNGColorMode* mode : modes) {
        mode->colortype = LCT_PALETTE;
        mode->bitdepth = bits;
        for (int32_t s = 0; s < entries; s++) {
            uint32_t c = s == 0 ? pcolor : c32to256(pal.colors[s]);
            unsigned alpha = s == 0 ? 0 : 255;
            unsigned error =
                lodepng_palette_add(mode, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, alpha);
            if (error != 0) return Refuse(LodeReason(error));
        }
    }
    std::vector<unsigned char> packed = bits == 8 ? pic.indices : PackedNibbles(pic.indices);
    png.clear();
    unsigned error = lodepng::encode(png, packed.data(), static_cast<unsigned>(pic.width),
                                     static_cast<unsigned>(pic.height), state);
    if (error != 0) return Refuse(LodeReason(error));
    return IoResult{};
}

// Encoding comes first, so a refused picture leaves the file at path as it was.
IoResult BufToPng(const char* path, const FrameBuffer& buf, const palette& pal, int32_t mag) {
    std::vector<unsigned char> png;
    IoResult r = EncodeIndexedPng(BufToIndices(buf, pal, mag), pal, png);
    if (!r.ok) return r;
    return WriteWholeFile(path, png);
}

// Passing the frame along lets slots above 15 survive into the file, which can make it an 8-bit
// one.
IoResult BufToPng(const char* path, const FrameBuffer& buf, const palette& pal, art& frame,
                  int32_t mag) {
    std::vector<unsigned char> png;
    IoResult r = EncodeIndexedPng(BufToIndices(buf, pal, frame, mag), pal, png);
    if (!r.ok) return r;
    return WriteWholeFile(path, png);
}

IoResult DecodePng(const unsigned char* data, size_t size, PngPicture& pic) {
    pic = PngPicture{};
    lodepng::State state;
    unsigned w = 0, h = 0;
    unsigned error = lodepng_inspect(&w, &h, &state, data, size);
    if (error != 0) return Refuse(LodeReason(error));
    // The header alone gives the size, so this refuses before the pixels are unpacked. The product
    // is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32.
    if (static_cast<uint64_t>(w) * h > static_cast<uint64_t>(kMaxPngPixels)) {
        return Refuse("the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                          " pixels; at most " + std::to_string(kMaxPngPixels) + " can be read",
                      IoKind::kTooLarge);
    }
    // Keeps the pixels in the file's own colour type; converted to RGBA they would lose their
    // entry numbers.
    state.decoder.color_convert = 0;
    std::vector<unsigned char> raw;
    error = lodepng::decode(raw, w, h, state, data, size);
    if (error != 0) return Refuse(LodeReason(error));
    const LodePNGColorMode& mode = state.info_png.color;
    IoResult r = mode.colortype == LCT_PALETTE
                     ? TakeIndices(raw, mode, static_cast<size_t>(w) * h, pic)
                     : TakeColors(raw, mode, w, h, pic);
    // Beyond the 16 slots the editor shows, the picture is drawn by its
    // colours, entry 0 too.
    if (r.ok && pic.indexed && pic.entries.size() > 16) r = TakeColors(raw, mode, w, h, pic);
    // Callers get either a complete picture or an empty one.
    if (!r.ok) {
        pic = PngPicture{};
        return r;
    }
    pic.rgb.width = w;
    pic.rgb.height = h;
    return r;
}

// kMaxPngFileBytes bounds the file as stored; DecodePng applies the separate limit on pixels.
IoResult ReadPng(const char* path, PngPicture& pic) {
    std::vector<uint8_t> bytes;
    IoResult r = LoadWholeFile(path, bytes, kMaxPngFileBytes);
    if (!r.ok) return r;
    return DecodePng(bytes.data(), bytes.size(), pic);
}

IoResult PngToBuf(const char* path, FrameBuffer& buf, palette& pal, int32_t flags, int32_t top,
                  int32_t left, int32_t bottom, int32_t right, int32_t mag) {
    PngPicture pic;
    IoResult r = ReadPng(path, pic);
    if (!r.ok) return r;
    // DrawIndexed can't take more than 16 entries, so larger palettes go the way of true-colour
    // pictures. On both ways the area is chosen before buf or pal changes.
    if (!pic.indexed || pic.entries.size() > 16)
        return RgbPictureToBuf(pic.rgb, buf, pal, flags, top, left, bottom, right, mag);
    ImportArea area;
    r = ChooseImportArea(pic.rgb.width, pic.rgb.height, top, left, bottom, right, area);
    if (!r.ok) return r;
    DrawIndexed(pic, area, flags, buf, pal, mag);
    return r;
}

// The extension decides without opening the file, so a missing "x.png" counts as a PNG. Otherwise
// all 8 signature bytes must be there; a shorter file is not one.
bool IsPngFile(const char* path) {
    if (HasExtension(path, ".png")) return true;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    unsigned char head[8] = {};
    size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return got == sizeof head && std::memcmp(head, kPngSignature, sizeof head) == 0;
}

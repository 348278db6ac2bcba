// The BMP, raw tile and TPL exports of the frame in a buffer, each written all or nothing.
#include "io/export.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/opaque.h"
#include "io/file_draft.h"
#include "io/whole_file.h"
#include "rom/misc_funcs.h"

namespace {

// Builds each export's bytes in memory from a frame or a palette, then hands them over for
// writing. The BMP and the lone palette go through WriteWholeFile. The tile export has two files,
// so it finishes a draft of each before placing either, the tiles first. Both frame exports start
// from the Extent that OpaqueExtent measures, and the tiles get their palette indices from
// RunningSlot.
struct Extent {
    int w;
    int h;
};

// Width and height of the rectangle from (0, 0) to the farthest opaque
// pixel; 1 x 1 when there is none.
Extent OpaqueExtent(const FrameBuffer& buf) {
    const OpaqueReach reach = FarthestOpaque(buf, 1);
    return {static_cast<int>(reach.maxX) + 1, static_cast<int>(reach.maxY) + 1};
}

// Four signature bytes and 16 slots of three bytes make 52. The low byte of a screen colour is
// red, so shifting upwards gives red, green, blue.
std::vector<unsigned char> TplBytes(const palette& pal) {
    std::vector<unsigned char> out = {'T', 'P', 'L', 0};
    for (int s = 0; s < 16; s++) {
        uint32_t c = c32to256(pal.colors[s]);
        out.push_back(static_cast<unsigned char>(c));
        out.push_back(static_cast<unsigned char>(c >> 8));
        out.push_back(static_cast<unsigned char>(c >> 16));
    }
    return out;
}

// Finds the palette slot of a pixel by its ROM colour, looking up a negative pixel as pcolor. The
// last slot wins when several hold the colour, and previous is kept when none does.
int RunningSlot(const palette& pal, int32_t pixel, int previous) {
    uint32_t screen = pixel < 0 ? pcolor : static_cast<uint32_t>(pixel);
    int16_t rom = c256to32(screen);
    int slot = previous;
    for (int s = 0; s < 16; s++) {
        if (pal.colors[s] == rom) slot = s;
    }
    return slot;
}

}  // namespace

std::string TplPath(const char* path) {
    std::string p = path;
    size_t slash = p.find_last_of("\\/");
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = p.find_last_of('.');
    // A dot in a folder's name is no extension: "out.d/tiles" becomes "out.d/tiles.tpl", while
    // "tiles.bin" becomes "tiles.tpl".
    if (dot != std::string::npos && dot >= nameStart) p.erase(dot);
    return p + ".tpl";
}

// Names differing only in case are one file where the file system ignores
// case; treating them as one everywhere is the safe side.
bool TplPathIsTilePath(const char* path) {
    std::string a = path, b = TplPath(path);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

IoResult BufToBitmap(const char* path, FrameBuffer& buf) {
    Extent e = OpaqueExtent(buf);
    // Padding to a multiple of 4 bytes: 5 pixels take 15 bytes and get 1 more. The outer % 4 turns
    // a fill of 4 into 0 when the row already fits.
    int fill = (4 - (3 * e.w) % 4) % 4;
    size_t stride = static_cast<size_t>(3 * e.w + fill);
    // The pixels start at 54, after the 14-byte file header and the 40-byte information header.
    std::vector<unsigned char> out(54 + e.h * stride, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutLE32(&out[2], static_cast<uint32_t>(out.size()));
    PutLE32(&out[10], 54);
    PutLE32(&out[14], 40);
    PutLE32(&out[18], static_cast<uint32_t>(e.w));
    PutLE32(&out[22], static_cast<uint32_t>(e.h));
    PutLE16(&out[26], 1);
    PutLE16(&out[28], 24);
    for (int r = 0; r < e.h; r++) {
        unsigned char* row = out.data() + 54 + r * stride;
        for (int x = 0; x < e.w; x++) {
            // Rows are stored from the bottom up, as the positive height says.
            uint32_t v = static_cast<uint32_t>(buf.GetPixel(x, e.h - 1 - r));
            row[3 * x] = static_cast<unsigned char>(v >> 16);
            row[3 * x + 1] = static_cast<unsigned char>(v >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(v);
        }
    }
    return WriteWholeFile(path, out);
}

IoResult BufToUArt(const char* path, FrameBuffer& buf, palette& pal) {
    Extent e = OpaqueExtent(buf);
    // The margin is never 0: a width of 13 gets 3 and makes 2 tiles, but a width of 16 gets 8 and
    // makes 3.
    int mx = 8 - e.w % 8;
    int my = 8 - e.h % 8;
    int tilesAcross = (e.w + mx) / 8;
    int tilesDown = (e.h + my) / 8;
    std::vector<unsigned char> out;
    out.reserve(static_cast<size_t>(tilesAcross) * tilesDown * 32);
    int left = 0;
    int right = 0;
    // Tiles go out column by column, the order in which UArtToBuf reads them back.
    for (int c = 0; c < tilesAcross; c++) {
        for (int r = 0; r < tilesDown; r++) {
            for (int y = 0; y < 8; y++) {
                for (int x = 0; x < 8; x += 2) {
                    int bx = c * 8 + x - mx;
                    int by = r * 8 + y - my;
                    // Even and odd pixels each carry their own last slot, across rows and tiles
                    // alike, so the loop order affects the result wherever a colour is not in the
                    // palette.
                    left = RunningSlot(pal, buf.GetPixel(bx, by), left);
                    right = RunningSlot(pal, buf.GetPixel(bx + 1, by), right);
                    out.push_back(static_cast<unsigned char>(left * 16 + right));
                }
            }
        }
    }
    // Checked before any draft begins, so a refusal touches no file.
    if (TplPathIsTilePath(path)) {
        return Refuse(
            "its palette file would have the same name: choose a name that does not "
            "end in .tpl",
            IoKind::kRefused);
    }
    std::string tpl = TplPath(path);
    FileDraft tiles, pals;
    IoResult result = BeginDraft(tiles, path);
    if (!result.ok) return result;
    DraftWrite(tiles, out.data(), out.size());
    result = FinishDraft(tiles);
    if (!result.ok) return result;
    std::vector<unsigned char> tplBytes = TplBytes(pal);
    result = BeginDraft(pals, tpl);
    if (result.ok) {
        DraftWrite(pals, tplBytes.data(), tplBytes.size());
        result = FinishDraft(pals);
    }
    if (!result.ok) {
        // The tiles' draft is finished but not yet placed, so its temporary file has to be removed
        // here.
        AbandonDraft(tiles);
        return FailedWhile("the palette file " + tpl + " could not be written: ", result);
    }
    result = PlaceDraft(tiles);
    if (!result.ok) {
        // PlaceDraft has already removed the tiles' temporary file; only the palette's is left.
        AbandonDraft(pals);
        return result;
    }
    result = PlaceDraft(pals);
    if (!result.ok)
        return FailedWhile("the palette file " + tpl + " could not be written: ", result);
    return result;
}

IoResult PaletteToFile(const char* path, palette& pal) {
    return WriteWholeFile(path, TplBytes(pal));
}

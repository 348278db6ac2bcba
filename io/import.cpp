// The BMP, raw tile and SC imports: reading each file and drawing it into a buffer.
#include "io/import.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/art-buf.h"
#include "io/bmp_header.h"
#include "rom/misc_funcs.h"

namespace {

constexpr long kMagentaTile = 0x50000;
constexpr size_t kBmpFileHeaderSize = 14;
constexpr int kTileBytes = 32;

constexpr char kNotOpened[] = "the file could not be opened";
// A read's cause when the C runtime left none; the callers say what could
// not be read.
constexpr char kNotRead[] = "the read failed";
constexpr char kFileNotRead[] = "the file could not be read: ";

// The file's length; the stream is back at its start.
IoResult StreamSize(FILE* f, int64_t& size) {
    errno = 0;
    size = -1;
    if (std::fseek(f, 0, SEEK_END) != 0) return CallFailed(CallError(), kNotRead);
    const long end = std::ftell(f);
    if (end < 0) return CallFailed(CallError(), kNotRead);
    std::rewind(f);
    size = end;
    return IoResult{};
}

// Reads up to count bytes at offset; answers how many were read. When the
// file gave fewer for an error rather than its end, failure (if it holds no
// cause yet) gets the cause.
size_t ReadAt(FILE* f, int64_t offset, unsigned char* out, size_t count, IoResult& failure) {
    errno = 0;
    if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0) {
        if (failure.ok) failure = CallFailed(CallError(), kNotRead);
        return 0;
    }
    const size_t got = std::fread(out, 1, count, f);
    if (got < count && std::ferror(f) && failure.ok) failure = CallFailed(CallError(), kNotRead);
    return got;
}

struct BmpInfo {
    int64_t dataOffset;
    int64_t width;
    int64_t rows;
    bool topDown;
    int64_t stride;
};

IoResult ReadBmpInfo(FILE* f, BmpInfo& info) {
    int64_t size = 0;
    IoResult r = StreamSize(f, size);
    // The file header, then an information header of any known version.
    unsigned char h[kBmpFileHeaderSize + 124];
    size_t got = r.ok ? ReadAt(f, 0, h, sizeof h, r) : 0;
    if (!r.ok) return FailedWhile(kFileNotRead, r);
    if (got < 2 || h[0] != 'B' || h[1] != 'M') return Refuse<IoResult>("the file is not a bitmap");
    if (got < kBmpFileHeaderSize + kBmpInfoFieldsToBits) {
        return Refuse<IoResult>("the file is too short to be a bitmap");
    }
    uint32_t bits = GetLE16(h + 28);
    if (bits != 24) {
        return Refuse<IoResult>("only 24-bit bitmaps can be imported; this one has " +
                                    std::to_string(bits) + " bits per pixel",
                                IoKind::kRefused);
    }
    BmpInfoHeader header;
    r = ReadBmpInfoHeader(h + kBmpFileHeaderSize, got - kBmpFileHeaderSize, header);
    if (!r.ok) return r;
    info.dataOffset = GetLE32(h + 10);
    // A picture without pixels imports as an empty area: nothing to read.
    const int64_t width = header.width;
    info.width = width;
    info.topDown = header.topDown;
    info.rows = header.rows;
    if (width == 0) {
        info.stride = 0;
        return IoResult{};
    }
    info.stride = (3 * width + 3) / 4 * 4;
    // Both factors are below 2^31 and 2^34, so the product cannot overflow;
    // the division keeps the comparison exact for claims of any size.
    int64_t room = size - info.dataOffset - 3 * width;
    if (room < 0 || (info.rows - 1) > room / info.stride) {
        return Refuse<IoResult>("the file is shorter than its header says");
    }
    return IoResult{};
}

// ROM colours of the area, bottom row of the area first.
IoResult ReadArea(FILE* f, const BmpInfo& info, const ImportArea& area,
                  std::vector<int32_t>& store) {
    std::vector<unsigned char> row(static_cast<size_t>(area.Width()) * 3);
    store.clear();
    store.reserve(static_cast<size_t>(area.Width() * area.Height()));
    for (int64_t y = area.bottom - 1; y >= area.top; y--) {
        int64_t stored = info.topDown ? y : info.rows - 1 - y;
        int64_t at = info.dataOffset + stored * info.stride + 3 * area.left;
        IoResult read;
        if (ReadAt(f, at, row.data(), row.size(), read) != row.size()) {
            return read.ok ? Refuse("the file could not be read to its end", IoKind::kFailed)
                           : FailedWhile(kFileNotRead, read);
        }
        for (size_t i = 0; i < row.size(); i += 3) {
            uint32_t screen =
                row[i + 2] | (row[i + 1] << 8) | (static_cast<uint32_t>(row[i]) << 16);
            store.push_back(static_cast<uint16_t>(c256to32(screen)));
        }
    }
    return IoResult{};
}

// The bytes of a tile at offset that the file holds; the rest stay 0, which
// draws as slot 0. False when any byte was missing; a read error's cause
// goes to failure (see ReadAt).
bool ReadTile(FILE* f, int64_t fileSize, int64_t offset, unsigned char tile[kTileBytes],
              IoResult& failure) {
    std::memset(tile, 0, kTileBytes);
    if (offset >= fileSize || offset <= -kTileBytes) return false;
    int64_t from = offset > 0 ? offset : 0;
    int64_t to = offset + kTileBytes < fileSize ? offset + kTileBytes : fileSize;
    if (to <= from) return false;
    size_t got = ReadAt(f, from, tile + (from - offset), static_cast<size_t>(to - from), failure);
    return got == kTileBytes;
}

void DrawTile(FrameBuffer& buf, const palette& pal, int64_t tileX, int64_t tileY,
              const unsigned char tile[kTileBytes], int32_t mag) {
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 8; x += 2) {
            unsigned char b = tile[y * 4 + x / 2];
            int64_t px = tileX * 8 + x;
            int64_t py = tileY * 8 + y;
            DrawArtPixel(buf, px, py, c32to256(pal.colors[b >> 4]), mag);
            DrawArtPixel(buf, px + 1, py, c32to256(pal.colors[b & 15]), mag);
        }
    }
}

// Tile columns (or rows) of which at least one pixel lands inside a buffer
// extent of the given size.
int64_t VisibleTiles(int64_t count, int32_t extent, int32_t mag) {
    int64_t tilePixels = int64_t{8} * mag;
    int64_t visible = (extent + tilePixels - 1) / tilePixels;
    return count < visible ? count : visible;
}

struct ScLine {
    int tileX;
    int tileY;
    long offset;
};

int Digit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

bool IsLineEnd(const char* line) {
    return std::strcmp(line, "\n") == 0;
}

// A data line needs "=", a "," after it and another "," after that, and
// must reach every position read; anything else is skipped.
bool ParseScLine(const char* line, bool magenta, ScLine& out) {
    size_t len = std::strlen(line);
    const char* eq = std::strchr(line, '=');
    if (eq == nullptr) return false;
    const char* comma1 = std::strchr(eq + 1, ',');
    if (comma1 == nullptr) return false;
    const char* comma2 = std::strchr(comma1 + 1, ',');
    if (comma2 == nullptr) return false;
    size_t xAt = static_cast<size_t>(eq - line) + 2;
    size_t yAt = static_cast<size_t>(comma1 - line) + 2;
    size_t offsetAt = static_cast<size_t>(comma2 - line) + 4;
    if (xAt >= len || yAt >= len) return false;
    if (!magenta && offsetAt >= len) return false;
    out.tileX = Digit(line[xAt]);
    out.tileY = Digit(line[yAt]);
    out.offset = kMagentaTile;
    if (!magenta) {
        std::string digits =
            jsbstr(line, static_cast<int>(offsetAt), static_cast<int>(len - offsetAt));
        out.offset = std::strtol(digits.c_str(), nullptr, 16);
    }
    return true;
}

// Reads the next line (or a piece of a long one) as a text stream gives it
// on Windows: a CR LF at its end comes back as LF, so a file reads the same
// everywhere. False at the end of the file or on a read error, whose cause
// goes to failure.
bool ReadLine(FILE* f, char* line, int size, IoResult& failure) {
    errno = 0;
    if (std::fgets(line, size, f) == nullptr) {
        if (std::ferror(f)) failure = CallFailed(CallError(), kNotRead);
        return false;
    }
    size_t len = std::strlen(line);
    if (len >= 2 && line[len - 2] == '\r' && line[len - 1] == '\n') {
        line[len - 2] = '\n';
        line[len - 1] = '\0';
    }
    return true;
}

// A marker that ends the file without a line end counts as no marker: the
// file ended before its data section began.
bool FindDataMarker(FILE* sc, char* line, int size, IoResult& failure) {
    while (ReadLine(sc, line, size, failure)) {
        if (line[0] == '$' && std::strncmp(line + 1, "Data:", 5) == 0) return !std::feof(sc);
    }
    return false;
}

}  // namespace

IoResult BitmapToBuf(const char* path, FrameBuffer& buf, palette& pal, int32_t flags, int32_t top,
                     int32_t left, int32_t bottom, int32_t right) {
    return BitmapToBuf(path, buf, pal, flags, top, left, bottom, right, artMag);
}

IoResult BitmapToBuf(const char* path, FrameBuffer& buf, palette& pal, int32_t flags, int32_t top,
                     int32_t left, int32_t bottom, int32_t right, int32_t mag) {
    errno = 0;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return CallFailed(CallError(), kNotOpened);
    IoResult r = BitmapToBuf(f, buf, pal, flags, top, left, bottom, right, mag);
    std::fclose(f);
    return r;
}

IoResult BitmapToBuf(FILE* file, FrameBuffer& buf, palette& pal, int32_t flags, int32_t top,
                     int32_t left, int32_t bottom, int32_t right, int32_t mag) {
    BmpInfo info{};
    IoResult r = ReadBmpInfo(file, info);
    if (!r.ok) return r;
    ImportArea area;
    r = ChooseImportArea(info.width, info.rows, top, left, bottom, right, area);
    if (!r.ok) return r;
    std::vector<int32_t> store;
    r = ReadArea(file, info, area, store);
    if (!r.ok) return r;
    return DrawReducedArea(store, area.Width(), area.Height(), flags, buf, pal, mag);
}

UArtResult UArtToBuf(const char* path, int across, int down, FrameBuffer& buf, palette& pal) {
    return UArtToBuf(path, across, down, buf, pal, artMag);
}

UArtResult UArtToBuf(const char* path, int across, int down, FrameBuffer& buf, palette& pal,
                     int32_t mag) {
    errno = 0;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return CallFailed<UArtResult>(CallError(), kNotOpened);
    UArtResult r = UArtToBuf(f, across, down, buf, pal, mag);
    std::fclose(f);
    return r;
}

UArtResult UArtToBuf(FILE* file, int across, int down, FrameBuffer& buf, palette& pal,
                     int32_t mag) {
    UArtResult r;
    if (across <= 0 || down <= 0 || mag < 1) return r;
    int64_t size = 0;
    IoResult read = StreamSize(file, size);
    if (!read.ok) return FailedWhile<UArtResult>(kFileNotRead, read);
    int64_t columns = VisibleTiles(across, buf.width, mag);
    int64_t rows = VisibleTiles(down, buf.height, mag);
    // Everything is read before anything is drawn, so a read error leaves
    // the buffer as it was.
    std::vector<unsigned char> tiles(static_cast<size_t>(columns * rows * kTileBytes));
    for (int64_t c = 0; c < columns; c++) {
        for (int64_t row = 0; row < rows; row++) {
            ReadTile(file, size, (c * down + row) * kTileBytes,
                     &tiles[(c * rows + row) * kTileBytes], read);
        }
    }
    if (!read.ok) return FailedWhile<UArtResult>(kFileNotRead, read);
    for (int64_t c = 0; c < columns; c++) {
        for (int64_t row = 0; row < rows; row++) {
            DrawTile(buf, pal, c, row, &tiles[(c * rows + row) * kTileBytes], mag);
        }
    }
    int64_t total = int64_t{across} * down;
    int64_t held = size / kTileBytes;
    r.missingTiles = total > held ? total - held : 0;
    return r;
}

ScResult ROMArtViaSCToBuf(const char* romPath, const char* scPath, FrameBuffer& buf, palette& pal) {
    return ROMArtViaSCToBuf(romPath, scPath, buf, pal, artMag);
}

ScResult ROMArtViaSCToBuf(const char* romPath, const char* scPath, FrameBuffer& buf, palette& pal,
                          int32_t mag) {
    errno = 0;
    FILE* rom = std::fopen(romPath, "rb");
    if (rom == nullptr) {
        return FailedWhile<ScResult>("the ROM image could not be opened: ",
                                     CallFailed(CallError(), kNotOpened));
    }
    errno = 0;
    FILE* sc = std::fopen(scPath, "r");
    if (sc == nullptr) {
        const IoResult opened = CallFailed(CallError(), kNotOpened);
        std::fclose(rom);
        return FailedWhile<ScResult>("the SC file could not be opened: ", opened);
    }
    ScResult r = ROMArtViaSCToBuf(rom, sc, buf, pal, mag);
    std::fclose(sc);
    std::fclose(rom);
    return r;
}

ScResult ROMArtViaSCToBuf(FILE* rom, FILE* sc, FrameBuffer& buf, palette& pal, int32_t mag) {
    constexpr char kScNotRead[] = "the SC file could not be read: ";
    constexpr char kRomNotRead[] = "the ROM image could not be read: ";
    int64_t romSize = 0;
    IoResult romRead = StreamSize(rom, romSize);
    if (!romRead.ok) return FailedWhile<ScResult>(kRomNotRead, romRead);
    std::rewind(sc);
    char line[100];
    IoResult scRead;
    if (!FindDataMarker(sc, line, sizeof line, scRead)) {
        if (!scRead.ok) return FailedWhile<ScResult>(kScNotRead, scRead);
        return Refuse<ScResult>("the SC file has no \"$Data:\" line");
    }
    ScResult r;
    bool magenta = false;
    // Positions are single digits, so at most 10 x 10 tiles can show; a later
    // line for the same place wins, as if drawn over the earlier one. Nothing
    // is drawn until both files have been read without error.
    unsigned char tiles[10][10][kTileBytes];
    bool listed[10][10] = {};
    while (ReadLine(sc, line, sizeof line, scRead)) {
        if (line[0] == '$') {
            if (std::strncmp(line + 1, "Magenta:", 8) == 0) magenta = true;
            continue;
        }
        if (IsLineEnd(line)) continue;
        ScLine parsed;
        if (!ParseScLine(line, magenta, parsed)) {
            r.linesSkipped++;
            continue;
        }
        if (!ReadTile(rom, romSize, parsed.offset, tiles[parsed.tileY][parsed.tileX], romRead)) {
            r.tilesPastEnd++;
        }
        listed[parsed.tileY][parsed.tileX] = true;
        r.tilesDrawn++;
    }
    if (!scRead.ok) return FailedWhile<ScResult>(kScNotRead, scRead);
    if (!romRead.ok) return FailedWhile<ScResult>(kRomNotRead, romRead);
    for (int y = 0; y < 10; y++) {
        for (int x = 0; x < 10; x++) {
            if (listed[y][x]) DrawTile(buf, pal, x, y, tiles[y][x], mag);
        }
    }
    return r;
}

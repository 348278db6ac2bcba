// The size probe over the BMP and PNG headers.
#include "io/picture_size.h"

#include <lodepng.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "io/bmp_header.h"

namespace {

// Finds out how large a picture claims to be without decoding it. PictureFileSize reads at most
// the first 138 bytes, looks at the signature and hands the header to PngSize or
// ReadBmpInfoHeader. The size starts as 1 x 1 and changes only once a header has been accepted, so
// each refusal leaves 1 x 1 behind.
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kBmpFileHeaderSize = 14;

IoResult PngSize(const unsigned char* head, size_t got, int64_t& width, int64_t& height) {
    unsigned w = 0, h = 0;
    LodePNGState state;
    lodepng_state_init(&state);
    const unsigned error = lodepng_inspect(&w, &h, &state, head, got);
    // The state is released before the error is looked at, so both ways out free it.
    lodepng_state_cleanup(&state);
    if (error != 0)
        return Refuse(std::string("the PNG library says: ") + lodepng_error_text(error));
    width = w;
    height = h;
    return IoResult{};
}

}  // namespace

IoResult PictureFileSize(const char* path, int64_t& width, int64_t& height) {
    width = 1;
    height = 1;
    errno = 0;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return CallFailed(CallError(), "the file could not be opened");
    // Room for a BMP's file header and its largest information header; a
    // PNG's first chunk is its header.
    unsigned char head[kBmpFileHeaderSize + 124];
    errno = 0;
    const size_t got = std::fread(head, 1, sizeof head, f);
    // The cause is taken before fclose, which may set errno itself.
    const int err = CallError();
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return CallFailed(err, "the file could not be read");
    if (got >= sizeof kPngSignature && std::memcmp(head, kPngSignature, 8) == 0) {
        return PngSize(head, got, width, height);
    }
    // A file of another kind succeeds with the 1 x 1 set at the start.
    if (got < 2 || head[0] != 'B' || head[1] != 'M') return IoResult{};
    if (got < kBmpFileHeaderSize + kBmpInfoFieldsToBits) {
        return Refuse("the file is too short to be a bitmap");
    }
    BmpInfoHeader header;
    IoResult read = ReadBmpInfoHeader(head + kBmpFileHeaderSize, got - kBmpFileHeaderSize, header);
    if (!read.ok) return read;
    width = header.width;
    height = header.rows;
    return IoResult{};
}

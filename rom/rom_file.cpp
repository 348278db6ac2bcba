// The explicit-seek access to the open ROM: seeking, reading, reading ahead and writing.
#include "rom/rom_file.h"

#include <cerrno>
#include <cstdio>

bool RomSeek(int32_t pos) {
    rom_pos = pos;
    if (ROM == nullptr || pos < 0) return false;
    return std::fseek(ROM, pos, SEEK_SET) == 0;
}

int32_t RomRead(unsigned char* bytes, int32_t n, IoResult* failure) {
    if (ROM == nullptr || n <= 0) return 0;
    size_t got = std::fread(bytes, 1, static_cast<size_t>(n), ROM);
    if (got < static_cast<size_t>(n) && std::ferror(ROM) && failure != nullptr) {
        *failure = CallFailed(CallError(), "the file could not be read");
    }
    rom_pos += static_cast<int32_t>(got);
    std::fseek(ROM, rom_pos, SEEK_SET);
    return static_cast<int32_t>(got);
}

int32_t RomFetch(unsigned char* bytes, int32_t n) {
    if (ROM == nullptr || n <= 0) return 0;
    return static_cast<int32_t>(std::fread(bytes, 1, static_cast<size_t>(n), ROM));
}

constexpr char kNotWritten[] = "the bytes did not reach the file";

IoResult RomWriteAt(int32_t pos, const unsigned char* bytes, int32_t n) {
    if (ROM == nullptr) return Refuse("no ROM is open", IoKind::kRefused);
    std::clearerr(ROM);
    // A cause left from an earlier call must not pass for this write's.
    errno = 0;
    rom_pos = pos;
    if (pos < 0 || n < 0) return Refuse("the position lies outside the file", IoKind::kRefused);
    if (std::fseek(ROM, pos, SEEK_SET) != 0) return CallFailed(CallError(), kNotWritten);
    IoResult r;
    size_t put = std::fwrite(bytes, 1, static_cast<size_t>(n), ROM);
    if (put != static_cast<size_t>(n)) r = CallFailed(WriteError(), kNotWritten);
    rom_pos += static_cast<int32_t>(put);
    // msvcrt writes the buffer inside the seek and may answer 0 although
    // that write failed, leaving only the error flag up; the flush then
    // fails again with a cause of its own. The first cause is the true one.
    bool sought = std::fseek(ROM, rom_pos, SEEK_SET) == 0 && !std::ferror(ROM);
    if (!sought && r.ok) r = CallFailed(WriteError(), kNotWritten);
    bool flushed = std::fflush(ROM) == 0;
    if (!flushed && r.ok) r = CallFailed(WriteError(), kNotWritten);
    if (std::ferror(ROM) && r.ok) r = CallFailed(0, kNotWritten);
    return r;
}

// How a command opens its ROM, the --group option, and the header's sums against the file's.
#pragma once
#include <cstdint>
#include <string>

#include "cli/cli.h"

// How a command opens its ROM. Those that write refuse a read-only file
// and one that does not look like a 32X ROM image (shorter than its
// header, no "SEGA" at 0x100) unless told to write to any file.
enum class RomAccess { kRead, kWrite, kWriteAnyFile };

// The ROM a command works on: opened on construction, closed when the
// command is done, so nothing stays open between runs in one process.
class CommandRom {
public:
    explicit CommandRom(const std::string& path) : path_(path) {}
    ~CommandRom();
    CommandRom(const CommandRom&) = delete;
    CommandRom& operator=(const CommandRom&) = delete;

    // Opens the file and reads its tables, read-only for kRead; false, with
    // the message on stderr, when it cannot be opened or is a folder.
    bool Open(CliIo& io, RomAccess access = RomAccess::kRead);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// True, with "<path>: is a folder, not a file" on stderr, when path names
// a folder where a command reads a file.
bool RefusedFolder(CliIo& io, const std::string& path);

// Whether the command may write the file at path, replacing what is
// there; false, with the cause on stderr, for a folder or a file the user
// may not write, unless force.
bool MayReplace(CliIo& io, const std::string& path, bool force);

// The group named by --group, -1 when none is given; false, with the
// problem set, when it is not 0..79.
bool GroupOption(const struct Args& args, int32_t& group, std::string& problem);

// How many frames the window lists for the group.
int32_t FramesOfGroup(int32_t group);

// Header bytes as they stand; bytes the file does not hold read as 0.
void ReadHeader(int32_t at, unsigned char* bytes, int32_t n);

// The header's checksum and end address against the file's.
struct SumReport {
    int32_t length;
    uint16_t stored, computed;
    int32_t end, size;
    bool Matches() const { return stored == computed && end == size; }
};
SumReport ReadSums();

// Opening a command's ROM the way it asks, the --group option and the header's sums.
#include "cli/rom_access.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/command.h"
#include "edit/rom_guard.h"
#include "edit/rom_map.h"
#include "io/whole_file.h"
#include "rom/fix_checksum.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"

// Closes the global ROM handle, not one of its own, so two CommandRom objects must not be in use
// at once. Clearing the handle and rom_open keeps a later run in the same process off the closed
// file.
CommandRom::~CommandRom() {
    if (ROM == nullptr) return;
    std::fclose(ROM);
    ROM = nullptr;
    rom_open = false;
}

bool CommandRom::Open(CliIo& io, RomAccess access) {
    if (RefusedFolder(io, path_)) return false;
    if (access == RomAccess::kRead) {
        const IoResult opened = OpenRomToRead(path_.c_str());
        if (!opened.ok) FailOn(io, path_, opened.reason);
        return opened.ok;
    }
    const IoResult opened = OpenRom(path_.c_str());
    if (!opened.ok) {
        FailOn(io, path_, "cannot be opened for reading and writing: " + opened.reason);
        return false;
    }
    // Leaves out both the permission check and the look of the file; it has still been opened for
    // writing.
    if (access == RomAccess::kWriteAnyFile) return true;
    const IoResult writable = MayReplaceFile(path_.c_str());
    if (!writable.ok) {
        FailOn(io, path_, writable.reason + "; nothing was written");
        // The file is still open here and on the refusal below; the destructor closes it.
        return false;
    }
    const std::string problem = RomLookProblem(path_);
    if (problem.empty()) return true;
    FailOn(io, path_, "does not look like a 32X ROM image: " + problem + "; nothing was written");
    return false;
}

// A path that is missing or cannot be examined counts as no folder, so the open that follows
// reports the real cause.
bool RefusedFolder(CliIo& io, const std::string& path) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(path, ignored)) return false;
    FailOn(io, path, "is a folder, not a file");
    return true;
}

bool MayReplace(CliIo& io, const std::string& path, bool force) {
    const IoResult r = MayReplaceFile(path.c_str());
    if (r.ok) return true;
    // Windows will not rename over a read-only file, however forced.
    if (force) {
        // A failure to change the permissions is dropped and the answer is still true; the command
        // then learns of it from its write.
        std::error_code ignored;
        std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
        return true;
    }
    FailOn(io, path, r.reason + "; nothing was written (--force replaces it)");
    return false;
}

bool GroupOption(const Args& args, int32_t& group, std::string& problem) {
    int64_t value = -1;
    // The fallback -1 lies outside 0..79, so it can only mean that no group was given.
    if (!NumberOption(args, "group", 0, 79, -1, value, problem)) return false;
    group = static_cast<int32_t>(value);
    return true;
}

// Indexes the table directly: the -1 of GroupOption must not reach it.
int32_t FramesOfGroup(int32_t group) {
    return ListedEntryCount(pointers[group]);
}

void ReadHeader(int32_t at, unsigned char* bytes, int32_t n) {
    for (int32_t i = 0; i < n; i++) bytes[i] = 0;
    if (RomSeek(at)) RomRead(bytes, n);
}

SumReport ReadSums() {
    SumReport r;
    r.length = lof();
    r.computed = CalcCheckSum();
    r.stored = GetRomSum();
    r.end = GetRomEnd();
    // The end address names the last byte, not the one after it: a file of 0x300000 bytes must
    // state 0x2FFFFF.
    r.size = r.length - 1;
    return r;
}

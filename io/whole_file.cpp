// Reading a whole file into memory and writing one all or nothing.
#include "io/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "io/file_draft.h"

// Moves whole files between disk and memory, and tells whether an existing one may be replaced.
// LoadWholeFile reads 64 KiB pieces until a short one, checks the limit before keeping each piece,
// and hands back no bytes on failure. WriteWholeFile goes through a draft that takes the place of
// path only when committed. MayReplaceFile changes nothing and is for callers to ask first.
IoResult LoadWholeFile(const char* path, std::vector<uint8_t>& bytes, size_t limit) {
    bytes.clear();
    errno = 0;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return CallFailed(CallError(), "the file could not be opened");
    unsigned char piece[65536];
    IoResult result;
    // Room for the whole file at once: growing piece by piece would copy a
    // large file over and over. The length is only a hint; the reads decide.
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long length = std::ftell(f);
        // Capped by limit, so a huge file doesn't reserve memory it will be refused anyway.
        if (length > 0) bytes.reserve(std::min(static_cast<size_t>(length), limit) + 1);
        std::rewind(f);
    }
    for (;;) {
        errno = 0;
        size_t got = std::fread(piece, 1, sizeof piece, f);
        int err = CallError();
        if (bytes.size() + got > limit) {
            result = Refuse("the file is larger than " + std::to_string(limit) + " bytes",
                            IoKind::kTooLarge);
            break;
        }
        bytes.insert(bytes.end(), piece, piece + got);
        // A file of exactly 65536 bytes takes a second read, which gets 0 and ends the loop.
        if (got == sizeof piece) continue;
        if (std::ferror(f)) result = CallFailed(err, "the file could not be read");
        break;
    }
    std::fclose(f);
    if (!result.ok) bytes.clear();
    return result;
}

IoResult WriteWholeFile(const char* path, const std::vector<unsigned char>& bytes) {
    FileDraft draft;
    IoResult begun = BeginDraft(draft, path);
    if (!begun.ok) return begun;
    DraftWrite(draft, bytes.data(), bytes.size());
    return CommitDraft(draft);
}

IoResult MayReplaceFile(const char* path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) return {};
    if (fs::is_directory(st)) return Refuse("it is a folder", IoKind::kIsFolder);
    errno = 0;
    // "r+b" neither creates nor empties the file; "wb" would destroy what it holds.
    FILE* f = std::fopen(path, "r+b");
    if (f == nullptr) return CallFailed(CallError(), "the file cannot be opened for writing");
    std::fclose(f);
    const fs::perms writable =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // Refused only if no write bit is set at all: mode 0444 is, 0644 is not.
    if ((st.permissions() & writable) == fs::perms::none)
        return Refuse("the file is read-only", IoKind::kNoPermission);
    return {};
}

// The checks of the ROM file before a write: still the file opened, and backed up first.
#include "edit/rom_guard.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "io/file_draft.h"
#include "rom/misc_funcs.h"
#include "rom/rom_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kSampleBytes = 0x200;
constexpr int32_t kCopyPiece = 1 << 20;

// The first bytes of the file and its length as a stream of its own sees
// them.
struct FileLook {
    std::vector<unsigned char> head;
    int64_t length = -1;
};

bool LookAtPath(const std::string& path, FileLook& look, int& err) {
    errno = 0;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        err = CallError();
        return false;
    }
    look.head.resize(kSampleBytes);
    look.head.resize(std::fread(look.head.data(), 1, kSampleBytes, f));
    if (std::fseek(f, 0, SEEK_END) == 0) look.length = std::ftell(f);
    std::fclose(f);
    return true;
}

// The same through the open ROM stream.
FileLook LookAtRom() {
    FileLook look;
    look.length = lof();
    look.head.resize(kSampleBytes);
    int32_t got = RomSeek(0) ? RomFetch(look.head.data(), kSampleBytes) : 0;
    look.head.resize(static_cast<size_t>(got));
    return look;
}

std::string Bytes(int64_t n) {
    return std::to_string(n) + " bytes";
}

}  // namespace

void WatchRomFile(RomFileState& state, const std::string& path) {
    state.path = path;
    state.length = lof();
    state.backupSettled = false;
}

std::string RomFileChange(const RomFileState& state) {
    FileLook atPath;
    int err = 0;
    if (!LookAtPath(state.path, atPath, err)) {
        if (err == ENOENT) return "The file was deleted or renamed since it was opened.";
        return "The file can no longer be read: " + ErrnoText(err, "it could not be opened") + ".";
    }
    const FileLook open = LookAtRom();
    if (open.length < 0 || atPath.length < 0) return "The length of the file could not be read.";
    // The stream may still hold bytes that a shortened file no longer has;
    // only those both can hold are compared.
    const size_t common = std::min(atPath.head.size(), open.head.size());
    if (atPath.length != open.length ||
        !std::equal(atPath.head.begin(), atPath.head.begin() + common, open.head.begin()))
        return "Another file has taken its place since it was opened.";
    if (open.length < state.length) {
        return "It was cut short from " + Bytes(state.length) + " to " + Bytes(open.length) +
               " since the editor last read or wrote it.";
    }
    if (open.length > state.length) {
        return "It grew from " + Bytes(state.length) + " to " + Bytes(open.length) +
               " since the editor last read or wrote it.";
    }
    return std::string();
}

void NoteRomWritten(RomFileState& state) {
    state.length = lof();
}

std::string BackupPath(const std::string& romPath) {
    return romPath + ".bak";
}

IoResult WriteRomBackup(const RomFileState& state) {
    FileDraft draft;
    IoResult result = BeginDraft(draft, BackupPath(state.path));
    if (!result.ok) return result;
    std::vector<unsigned char> piece(kCopyPiece);
    bool read = RomSeek(0);
    for (int64_t left = state.length; read && left > 0;) {
        const int32_t want = left < kCopyPiece ? static_cast<int32_t>(left) : kCopyPiece;
        errno = 0;
        const int32_t got = RomFetch(piece.data(), want);
        if (got != want) {
            const IoResult fetched = CallFailed(CallError(), "it ended early");
            AbandonDraft(draft);
            return FailedWhile("the ROM could not be read: ", fetched);
        }
        DraftWrite(draft, piece.data(), static_cast<size_t>(got));
        left -= got;
    }
    if (!read) {
        AbandonDraft(draft);
        return Refuse("the ROM could not be read");
    }
    return CommitDraft(draft);
}

IoResult BackUpBeforeWriting(const RomFileState& state) {
    const std::string change = RomFileChange(state);
    if (!change.empty()) return Refuse(change + " Nothing was written.");
    IoResult backup = WriteRomBackup(state);
    if (backup.ok) return backup;
    return Refuse("the backup " + BackupPath(state.path) + " could not be written (" +
                  backup.reason + "); nothing was written");
}

int64_t FileLength(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(fs::u8path(path), ec);
    return ec ? -1 : static_cast<int64_t>(size);
}

std::string RomLookProblem(const std::string& path) {
    FileLook look;
    int err = 0;
    if (!LookAtPath(path, look, err)) return std::string();
    if (look.head.size() < static_cast<size_t>(kSampleBytes)) {
        return "it is " + Bytes(static_cast<int64_t>(look.head.size())) +
               " long, shorter than its 512-byte header";
    }
    if (std::memcmp(look.head.data() + 0x100, "SEGA", 4) != 0)
        return "it has no \"SEGA\" at offset 0x100";
    return std::string();
}

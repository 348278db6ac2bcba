// The checks of the ROM file before a write: still the file opened, and backed up first.
#include "edit/rom_guard.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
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

// RomLookProblem compares four bytes at 0x100 within this sample, so it must stay at least 0x104.
constexpr int32_t kSampleBytes = 0x200;
// ContentChecksum needs this to be a multiple of kStripe: a full buffer must be summed to its last
// byte, since nothing moves a remainder to the front before the next read.
constexpr int32_t kCopyPiece = 1 << 20;

// The first bytes of the file and its length as a stream of its own sees
// them.
struct FileLook {
    std::vector<unsigned char> head;
    // Stays -1 when the length cannot be taken; RomFileChange reports that instead of comparing
    // it.
    int64_t length = -1;
};

// Fails only when the file cannot be opened. A short file still succeeds with a shorter head,
// which callers must allow for.
bool LookAtPath(const std::string& path, FileLook& look, int& err) {
    errno = 0;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        err = CallError();
        return false;
    }
    look.head.resize(kSampleBytes);
    // The head is made large enough for the read first, then cut to what arrived, so head.size()
    // is the count of real bytes.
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
    // This moves the position of the shared ROM stream, so whoever reads next has to seek first,
    // as WriteRomBackup does. A failed seek leaves the head empty.
    int32_t got = RomSeek(0) ? RomFetch(look.head.data(), kSampleBytes) : 0;
    look.head.resize(static_cast<size_t>(got));
    return look;
}

std::string Bytes(int64_t n) {
    return std::to_string(n) + " bytes";
}

// A 64-bit checksum over 32-byte stripes in four lanes, in the manner of
// xxHash64: fast enough to sum a 4 MiB ROM in about a millisecond, and
// every byte and its place count.
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr uint64_t kPrime4 = 0x85EBCA77C2B2AE63ull;
constexpr uint64_t kPrime5 = 0x27D4EB2F165667C5ull;
constexpr size_t kStripe = 32;

uint64_t Rotl(uint64_t v, int by) {
    // by must lie in 1..63: at 0 the right shift would be by 64 bits, which is undefined.
    return (v << by) | (v >> (64 - by));
}

uint64_t Round(uint64_t lane, uint64_t word) {
    return Rotl(lane + word * kPrime2, 31) * kPrime1;
}

uint64_t Word(const unsigned char* p) {
    uint64_t w;
    // The copy allows any alignment, which a cast pointer would not. The word takes the machine's
    // byte order, so sums are not comparable between machines of different order.
    std::memcpy(&w, p, sizeof w);
    return w;
}

struct Checksum {
    // The subtraction wraps modulo 2^64, which is well defined for unsigned numbers.
    uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    uint64_t length = 0;
};

// Whole stripes only; the rest is for Finish.
size_t AddStripes(Checksum& sum, const unsigned char* p, size_t n) {
    // For n = 70 this is 70 - 6 = 64: two stripes are summed, 64 is returned and the caller still
    // owns the last 6 bytes.
    const size_t whole = n - n % kStripe;
    for (size_t at = 0; at < whole; at += kStripe) {
        for (int lane = 0; lane < 4; lane++) {
            sum.lanes[lane] = Round(sum.lanes[lane], Word(p + at + 8 * lane));
        }
    }
    sum.length += whole;
    return whole;
}

// Takes the tail AddStripes left, fewer than 32 bytes, and leaves sum unchanged. Adding n to the
// stripe length makes the total length count too.
uint64_t Finish(const Checksum& sum, const unsigned char* rest, size_t n) {
    uint64_t h = Rotl(sum.lanes[0], 1) + Rotl(sum.lanes[1], 7) + Rotl(sum.lanes[2], 12) +
                 Rotl(sum.lanes[3], 18);
    h += sum.length + n;
    size_t at = 0;
    // Eight bytes at a time, then singly: a tail of 13 bytes takes one word here and five turns of
    // the next loop.
    for (; at + 8 <= n; at += 8) h = Rotl(h ^ Round(0, Word(rest + at)), 27) * kPrime1 + kPrime4;
    for (; at < n; at++) h = Rotl(h ^ (rest[at] * kPrime5), 11) * kPrime1;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    return h ^ (h >> 32);
}

// A time further back than this is past every file system's resolution
// (FAT keeps two seconds, Windows' C runtime whole seconds).
constexpr auto kTimeResolution = std::chrono::seconds(2);

void TakeContent(RomFileState& state) {
    std::error_code ec;
    // The time is taken before the content is read. Were it the other way round, a write between
    // the two would leave a new time vouching for a checksum of the old bytes.
    state.modified = fs::last_write_time(fs::u8path(state.path), ec);
    // A file modified one second ago is not settled, one modified five seconds ago is. A time in
    // the future gives a negative age and is not settled either.
    state.timeSettled = !ec && fs::file_time_type::clock::now() - state.modified > kTimeResolution;
    state.contentProblem.clear();
    state.contentRead = ContentChecksum(state.path, state.content, state.contentProblem);
}

// Whether the file is the one read or written last by its content; the
// modification time spares reading it when it vouches.
std::string ContentChange(const RomFileState& state) {
    std::error_code ec;
    const fs::file_time_type modified = fs::last_write_time(fs::u8path(state.path), ec);
    // Equality is asked for, not "no newer", so an older copy put in place is read as well. As
    // state is const here, an unsettled time means a full read at every check until TakeContent
    // runs again.
    if (!ec && state.timeSettled && modified == state.modified) return std::string();
    // With no earlier checksum there is nothing to compare against, so the doubt is reported as a
    // change.
    if (!state.contentRead) {
        return "It could not be read whole when the editor last read or wrote it (" +
               state.contentProblem + "), so a change cannot be ruled out.";
    }
    uint64_t now = 0;
    std::string why;
    if (!ContentChecksum(state.path, now, why))
        return "The file can no longer be read whole: " + why + ".";
    if (now != state.content)
        return "Its content has changed since the editor last read or wrote it.";
    return std::string();
}

// Restore points: the dated copies of a ROM beside it, and their order.
constexpr char kStamp[] = "0000-00-00-000000";
// The terminating null is not counted, which leaves 17 characters.
constexpr size_t kStampLength = sizeof kStamp - 1;

struct DatedCopy {
    std::string stamp;
    long sequence;
    fs::path path;
};

// Accepts just the names DatedBackupPath can build for romName. The plain ".bak" name carries no
// stamp and is turned down, which keeps the first backup out of pruning. copy may be partly filled
// when the answer is false.
bool ReadsAsDated(const std::string& name, const std::string& romName, DatedCopy& copy) {
    const std::string prefix = romName + ".";
    const std::string suffix = ".bak";
    // Checked first so that prefix, stamp and suffix cannot overlap and the substr calls below
    // stay in range.
    if (name.size() < prefix.size() + kStampLength + suffix.size()) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    const std::string stamp = name.substr(prefix.size(), kStampLength);
    for (size_t i = 0; i < kStampLength; i++) {
        const bool digit = std::isdigit(static_cast<unsigned char>(stamp[i])) != 0;
        // Only the shape is tested: a month of 99 would pass.
        if (kStamp[i] == '-' ? stamp[i] != '-' : !digit) return false;
    }
    const size_t restAt = prefix.size() + kStampLength;
    const std::string rest = name.substr(restAt, name.size() - suffix.size() - restAt);
    copy.stamp = stamp;
    copy.sequence = 1;
    if (rest.empty()) return true;
    // A hyphen and one to nine digits without a leading zero. Nine digits are at most 999999999,
    // which fits even a 32-bit long, so stol cannot throw for range.
    if (rest.size() < 2 || rest.size() > 10 || rest[0] != '-' || rest[1] == '0') return false;
    for (size_t i = 1; i < rest.size(); i++) {
        if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
    }
    copy.sequence = std::stol(rest.substr(1));
    // "-1" is refused because the first copy of a second is named without a number.
    return copy.sequence > 1;
}

fs::path FolderOf(const std::string& romPath) {
    const fs::path folder = fs::u8path(romPath).parent_path();
    // A bare file name has an empty parent, which a directory iterator cannot open; "." stands for
    // the current folder.
    return folder.empty() ? fs::path(".") : folder;
}

// Failures are left alone: a copy that stays does no harm.
void PruneRestorePoints(const std::string& romPath, const std::string& made) {
    const std::string romName = fs::u8path(romPath).filename().u8string();
    const fs::path madePath = fs::u8path(made);
    std::vector<DatedCopy> others;
    std::error_code ec;
    // An error ends the listing early, but what was gathered is still pruned. That removes nothing
    // too new, since nine newer copies besides the one just made have been seen by then.
    for (fs::directory_iterator it(FolderOf(romPath), ec), end; !ec && it != end;
         it.increment(ec)) {
        DatedCopy copy;
        if (!ReadsAsDated(it->path().filename().u8string(), romName, copy)) continue;
        // The new copy is kept out of the sort, so it survives even when the clock was set back
        // and its stamp is the oldest.
        if (it->path().filename() == madePath.filename()) continue;
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        copy.path = it->path();
        others.push_back(copy);
    }
    std::sort(others.begin(), others.end(), [](const DatedCopy& a, const DatedCopy& b) {
        // Newest first. The stamps have fixed width, so text order is time order; sequences
        // compare as numbers, which puts 10 after 2.
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.sequence > b.sequence;
    });
    // One place is taken by the copy just made: with 12 others, indices 0 to 8 stay and 9 to 11
    // go.
    for (size_t i = kKeptRestorePoints - 1; i < others.size(); i++) {
        std::error_code ignored;
        fs::remove(others[i].path, ignored);
    }
}

// A name is free only when the file system says nothing has it; a name it
// cannot tell about counts as taken, so no copy ever replaces a file.
fs::file_type KindAt(const std::string& path) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link also counts as taken.
    return fs::symlink_status(fs::u8path(path), ec).type();
}

bool Taken(const std::string& path) {
    return KindAt(path) != fs::file_type::not_found;
}

}  // namespace

// The ROM stream must already be open on path, because the length comes from the stream while the
// content is read through the path.
void WatchRomFile(RomFileState& state, const std::string& path) {
    state.path = path;
    state.length = lof();
    TakeContent(state);
    state.backupSettled = false;
}

// Runs from cheap to costly: open the path, compare lengths and first bytes with the stream,
// compare with the known length, and only then look at the content.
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
    // Path and stream agree on the length by now, so a difference from state is a change to the
    // file itself, not a replacement.
    if (open.length < state.length) {
        return "It was cut short from " + Bytes(state.length) + " to " + Bytes(open.length) +
               " since the editor last read or wrote it.";
    }
    if (open.length > state.length) {
        return "It grew from " + Bytes(state.length) + " to " + Bytes(open.length) +
               " since the editor last read or wrote it.";
    }
    return ContentChange(state);
}

// Without this call after a save, the next RomFileChange would report the editor's own write as a
// change.
void NoteRomWritten(RomFileState& state) {
    state.length = lof();
    TakeContent(state);
}

bool ContentChecksum(const std::string& path, uint64_t& sum, std::string& why) {
    errno = 0;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        why = ErrnoText(CallError(), "it could not be opened");
        return false;
    }
    Checksum running;
    std::vector<unsigned char> piece(kCopyPiece);
    size_t held = 0;
    for (;;) {
        errno = 0;
        const size_t got = std::fread(piece.data() + held, 1, piece.size() - held, f);
        held += got;
        // A short read means the end or an error; ferror below tells them apart. A file of exactly
        // 1 MiB fills one piece, then reads 0 bytes and ends here with held at 0.
        if (held < piece.size()) break;
        held -= AddStripes(running, piece.data(), held);
    }
    const bool failed = std::ferror(f) != 0;
    // Taken before fclose, which may change errno.
    const int err = CallError();
    std::fclose(f);
    if (failed) {
        why = ErrnoText(err, "a read failed");
        return false;
    }
    const size_t whole = AddStripes(running, piece.data(), held);
    sum = Finish(running, piece.data() + whole, held - whole);
    return true;
}

std::string BackupPath(const std::string& romPath) {
    return romPath + ".bak";
}

std::string DatedBackupPath(const std::string& romPath, std::time_t when, int sequence) {
    // Stays an empty string when the local time cannot be had.
    char stamp[32] = "";
    if (const std::tm* local = std::localtime(&when))
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", local);
    std::string path = romPath + "." + stamp;
    if (sequence > 1) path += "-" + std::to_string(sequence);
    return path + ".bak";
}

// A folder of the first backup's name holds no backup: the copy is tried
// there and fails, which the user is told.
std::string NextBackupPath(const std::string& romPath, std::time_t when) {
    const fs::file_type first = KindAt(BackupPath(romPath));
    if (first == fs::file_type::not_found || first == fs::file_type::directory)
        return BackupPath(romPath);
    // Sequence 1 is the bare stamp, so a third copy within one second ends in "-3.bak".
    for (int sequence = 1;; sequence++) {
        const std::string dated = DatedBackupPath(romPath, when, sequence);
        if (!Taken(dated)) return dated;
    }
}

// Copies exactly state.length bytes from the open stream, not from the path, so the length in
// state must be current.
RomBackup WriteRomBackup(const RomFileState& state, std::time_t when) {
    RomBackup backup;
    backup.path = NextBackupPath(state.path, when);
    const auto failed = [&backup](const IoResult& cause) {
        // Only the IoResult part is replaced; path goes on naming the copy that was tried.
        static_cast<IoResult&>(backup) = cause;
        return backup;
    };
    FileDraft draft;
    IoResult result = BeginDraft(draft, backup.path);
    if (!result.ok) return failed(result);
    std::vector<unsigned char> piece(kCopyPiece);
    bool read = RomSeek(0);
    for (int64_t left = state.length; read && left > 0;) {
        const int32_t want = left < kCopyPiece ? static_cast<int32_t>(left) : kCopyPiece;
        errno = 0;
        const int32_t got = RomFetch(piece.data(), want);
        if (got != want) {
            // The cause is recorded before the draft is abandoned, as that may change errno.
            const IoResult fetched = CallFailed(CallError(), "it ended early");
            AbandonDraft(draft);
            return failed(FailedWhile("the ROM could not be read: ", fetched));
        }
        DraftWrite(draft, piece.data(), static_cast<size_t>(got));
        left -= got;
    }
    if (!read) {
        AbandonDraft(draft);
        return failed(Refuse("the ROM could not be read", IoKind::kFailed));
    }
    result = CommitDraft(draft);
    if (!result.ok) return failed(result);
    // Pruning waits for the commit, so a failed backup costs no older restore point.
    if (backup.path != BackupPath(state.path)) PruneRestorePoints(state.path, backup.path);
    return backup;
}

// backupSettled is neither read nor set here; that is left to the caller.
RomBackup BackUpBeforeWriting(const RomFileState& state, std::time_t when) {
    const std::string change = RomFileChange(state);
    if (!change.empty())
        return Refuse<RomBackup>(change + " Nothing was written.", IoKind::kRefused);
    RomBackup backup = WriteRomBackup(state, when);
    if (backup.ok) return backup;
    RomBackup refused = Refuse<RomBackup>("the backup " + backup.path + " could not be written (" +
                                              backup.reason + "); nothing was written",
                                          IoKind::kFailed);
    refused.path = backup.path;
    return refused;
}

int64_t FileLength(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(fs::u8path(path), ec);
    return ec ? -1 : static_cast<int64_t>(size);
}

std::string RomLookProblem(const std::string& path) {
    FileLook look;
    int err = 0;
    // An empty answer therefore does not prove that the file can be read.
    if (!LookAtPath(path, look, err)) return std::string();
    // Fewer than 512 bytes read is the whole file, so head.size() is its true length. Returning
    // here also keeps the comparison at 0x100 inside the head.
    if (look.head.size() < static_cast<size_t>(kSampleBytes)) {
        return "it is " + Bytes(static_cast<int64_t>(look.head.size())) +
               " long, shorter than its 512-byte header";
    }
    if (std::memcmp(look.head.data() + 0x100, "SEGA", 4) != 0)
        return "it has no \"SEGA\" at offset 0x100";
    return std::string();
}

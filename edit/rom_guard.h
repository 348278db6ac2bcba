// The ROM file behind an editing session, the checks before every write and the backup.
#pragma once
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "rom/io_result.h"

// What an editing session knows of the open ROM file itself, for the checks
// that come before every write: the path it was opened from, its length and
// a checksum of its whole content as the editor last read or wrote it, and
// whether the first write's backup is settled (made, or waived by the user).
struct RomFileState {
    std::string path;
    int64_t length = -1;
    // The content's checksum; contentRead is false when the file could not
    // be read whole, contentProblem saying why.
    uint64_t content = 0;
    bool contentRead = false;
    std::string contentProblem;
    // The file's modification time at that moment. Only a time that lay
    // safely in the past then (timeSettled) vouches for the file: within
    // the clock's resolution a later write may leave the same time.
    std::filesystem::file_time_type modified{};
    bool timeSettled = false;
    bool backupSettled = false;
};

// Starts a session on the ROM just opened from path.
void WatchRomFile(RomFileState& state, const std::string& path);

// Empty while the file at state.path is still the file the open ROM stream
// holds, with the length and content last known; otherwise what changed,
// as a sentence for a message that also names the file. Nothing is written
// by the check. The modification time is the quick first test; when it
// cannot vouch, the whole content is compared.
std::string RomFileChange(const RomFileState& state);

// After a write to the ROM (whether it went through or not): the length
// and content the file has now become the ones known.
void NoteRomWritten(RomFileState& state);

// The checksum of the whole content of the file at path (the same for the
// same bytes within one run); false with why set when it cannot be read.
bool ContentChecksum(const std::string& path, uint64_t& sum, std::string& why);

// The backups are restore points. "<path>.bak" keeps the ROM as it was
// before the editor first ever wrote to it and is never replaced; once it
// exists, each later session's backup is a copy named for the local date
// and time, "<path>.YYYY-MM-DD-HHMMSS.bak", with "-2", "-3", ... before
// ".bak" for further copies made in the same second. Only the newest
// kKeptRestorePoints dated copies are kept.
constexpr int kKeptRestorePoints = 10;

std::string BackupPath(const std::string& romPath);
std::string DatedBackupPath(const std::string& romPath, std::time_t when, int sequence = 1);
// Where a backup made at `when` goes: BackupPath while no file holds that
// name, else the first dated name for `when` that nothing has yet.
std::string NextBackupPath(const std::string& romPath, std::time_t when);

// The outcome of a backup and the copy it made (or tried to make).
struct RomBackup : IoResult {
    std::string path;
};

// Copies the open ROM, as it stands, to NextBackupPath(state.path, when),
// all or nothing and flushed; then removes the dated copies beyond the
// newest kKeptRestorePoints, never the one just made.
RomBackup WriteRomBackup(const RomFileState& state, std::time_t when = std::time(nullptr));

// Before the first write of a command that cannot ask: the file must still
// be the one state watches, and it is backed up; refused, with the cause
// and "nothing was written", otherwise.
RomBackup BackUpBeforeWriting(const RomFileState& state, std::time_t when = std::time(nullptr));

// The largest file the editor takes for a ROM image: its offsets are
// signed 32-bit numbers.
constexpr int64_t kMaxRomLength = 0x7FFFFFFF;

// Why the file at path is not a 32X ROM image by its look (shorter than
// its header, or without "SEGA" at 0x100), or empty when it looks like one.
// A file that cannot be read is left to the open itself to report.
std::string RomLookProblem(const std::string& path);
// The file's length, -1 when it cannot be taken.
int64_t FileLength(const std::string& path);

// The ROM file behind an editing session, the checks before every write and the backup.
#pragma once
#include <cstdint>
#include <string>

#include "rom/io_result.h"

// What an editing session knows of the open ROM file itself, for the checks
// that come before every write: the path it was opened from, the length it
// had after the last read or write, and whether the first write's backup is
// settled (made, or waived by the user).
struct RomFileState {
    std::string path;
    int64_t length = -1;
    bool backupSettled = false;
};

// Starts a session on the ROM just opened from path.
void WatchRomFile(RomFileState& state, const std::string& path);

// Empty while the file at state.path is still the file the open ROM stream
// holds, with the length last known; otherwise what changed, as a sentence
// for a message that also names the file. Nothing is written by the check.
std::string RomFileChange(const RomFileState& state);

// After a write to the ROM (whether it went through or not): the length
// the file has now becomes the one known.
void NoteRomWritten(RomFileState& state);

// "<path>.bak", beside the ROM.
std::string BackupPath(const std::string& romPath);

// Copies the open ROM, as it stands, to BackupPath(state.path), all or
// nothing and flushed; an older backup stays unless the new one is whole.
IoResult WriteRomBackup(const RomFileState& state);

// Before the first write of a command that cannot ask: the file must still
// be the one state watches, and it is backed up; refused, with the cause
// and "nothing was written", otherwise.
IoResult BackUpBeforeWriting(const RomFileState& state);

// The largest file the editor takes for a ROM image: its offsets are
// signed 32-bit numbers.
constexpr int64_t kMaxRomLength = 0x7FFFFFFF;

// Why the file at path is not a 32X ROM image by its look (shorter than
// its header, or without "SEGA" at 0x100), or empty when it looks like one.
// A file that cannot be read is left to the open itself to report.
std::string RomLookProblem(const std::string& path);
// The file's length, -1 when it cannot be taken.
int64_t FileLength(const std::string& path);

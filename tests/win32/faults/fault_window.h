// The Win32 fault tests' fixture ROM, main window and the helpers that drive it.
#pragma once
// The main window over a small fixture ROM whose every byte differs from its
// neighbours, so a stray write anywhere shows.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/byte_order.h"
#include "support/files.h"
#include "win32/support/modal_watch.h"

constexpr uint32_t kFixtureSize = 0x240000;
constexpr int32_t kFrameAt = 0x0804C0;  // group 0's only frame, right behind its table
constexpr int32_t kTypedAt = 0x0A0000;  // where "at a typed position" saves go
extern const char kEditor[];            // the caption of the editor's own boxes

// The fixture with a stale header, so the exit check asks to repair it.
Bytes FixtureBytes();
// Writes the fixture to a fresh file in dir and answers its path.
std::string WriteFixture(const std::string& dir, const char* name);
// Puts the bytes back into the file, cutting it to their length, while the
// editor keeps it open.
bool RestoreFile(const std::string& path, const Bytes& bytes);
bool Exists(const std::string& path);
// The names of the files in dir, sorted.
std::vector<std::string> FilesIn(const std::string& dir);
// Positions where a and b differ, outside the ranges [from, from + count).
struct Range {
    size_t from, count;
};
std::vector<size_t> StrayChanges(const Bytes& a, const Bytes& b, const std::vector<Range>& allowed);
std::string FileName(const std::string& path);
// Whether text names the file (case aside, as the chooser may return it).
bool Names(const std::string& text, const std::string& path);

HWND CreateMain();
// Sends a command and answers its boxes, each of which may or may not come.
std::vector<ModalSeen> Command(HWND hMain, int id, int code, std::vector<ModalStep> boxes = {});
// Selects a row of the group list as a click does.
void ClickGroup(HWND hMain, int row);
// Opens the ROM through File > Open; changes an earlier round left
// unsaved are dropped.
bool OpenThroughWindow(HWND hMain, const std::string& path);
// The question that comes when the backup before the first write of a
// session fails, answered No: then nothing is written to the ROM.
ModalStep DeclineWritingWithoutBackup();
// Whether that question came.
bool BackupFailed(const std::vector<ModalSeen>& met);
// The backup beside rom is absent or holds exactly `before`: a failed
// backup leaves no part of itself behind.
void ExpectBackupWholeOrAbsent(const std::string& rom, const Bytes& before);

// Closes the window; the exit check's question gets `answer`, and its
// notice, if any, is answered too (a failed backup's question gets No,
// and the box that says why nothing was written gets OK). Unsaved changes
// are dropped first; that question is left out of the boxes returned, so
// step 0 is the exit check's.
std::vector<ModalSeen> CloseMain(HWND hMain, int answer, ModalAction beforeAnswer = nullptr);

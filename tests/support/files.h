// Temporary folders and files for tests, and whole files as bytes.
#pragma once
// Files for tests, the end-to-end tool and the benchmarks: fresh temporary
// folders and files, and whole files as bytes. Written with the C++ streams,
// so the stdio calls that the fault tests count and fail stay the code's own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A fresh, empty folder in the system's temporary folder whose name holds
// tag; the path has no trailing separator. Empty when none can be made.
std::string MakeTempDir(const std::string& tag);
// Removes the folder with everything in it, read-only files too, even when
// it is the process's current folder.
void RemoveTree(const std::string& dir);

// A fresh folder made by MakeTempDir and removed again with all in it when
// the record goes out of scope.
struct TempDir {
    std::string path;
    explicit TempDir(const std::string& tag = "test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// A fresh name in the system's temporary folder; the file is removed again
// when the record goes out of scope.
struct TempFile {
    std::string path;
    TempFile();
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
};

// Replace the file's contents; false when the file cannot be written.
bool WriteBytes(const std::string& path, const Bytes& bytes);
bool WriteText(const std::string& path, const std::string& text);
// The whole file; empty when it cannot be read.
Bytes ReadBytes(const std::string& path);
bool FileExists(const std::string& path);
// count bytes from offset at on (a shorter run where they end).
Bytes Slice(const Bytes& bytes, size_t at, size_t count);

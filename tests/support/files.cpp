// Temporary folders and files for tests, and whole files read and written as bytes.
#include "support/files.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// Unique across test programs running side by side, natively and in every
// Wine prefix.
std::string FreshName(const std::string& tag) {
    // The random number separates processes, the counter the names within one.
    static std::atomic<unsigned> counter{0};
    static const unsigned run = std::random_device{}();
    return "quillox-" + tag + "-" + std::to_string(run) + "-" + std::to_string(counter++);
}

}  // namespace

std::string MakeTempDir(const std::string& tag) {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error) return std::string();
    for (int tries = 0; tries < 100; ++tries) {
        const fs::path dir = base / FreshName(tag);
        // False without an error means that the folder already exists, so another name is tried.
        if (fs::create_directory(dir, error)) return dir.string();
        if (error) return std::string();
    }
    return std::string();
}

void RemoveTree(const std::string& dir) {
    std::error_code error;
    // Made absolute first, since the current folder may change below.
    const fs::path root = fs::absolute(dir, error);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root, error)) {
        // Windows refuses to delete read-only files.
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, error);
    }
    if (fs::remove_all(root, error) != static_cast<std::uintmax_t>(-1) && !error) return;
    // Windows keeps a process's current folder: a file chooser leaves it
    // where it chose a file.
    fs::current_path(fs::temp_directory_path(error), error);
    fs::remove_all(root, error);
}

TempDir::TempDir(const std::string& tag) : path(MakeTempDir(tag)) {}

TempDir::~TempDir() {
    // The path is empty when the folder could not be made.
    if (!path.empty()) RemoveTree(path);
}

TempFile::TempFile() {
    std::error_code error;
    path = (fs::temp_directory_path(error) / (FreshName("test") + ".bin")).string();
}

TempFile::~TempFile() {
    std::error_code ignored;
    fs::remove(path, ignored);
}

bool WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a failed write may show only now.
    out.close();
    return !out.fail();
}

bool WriteText(const std::string& path, const std::string& text) {
    // Text mode: on Windows each \n is stored as \r\n.
    std::ofstream out(path, std::ios::trunc);
    out << text;
    out.close();
    return !out.fail();
}

// In one read: byte by byte, a ROM image of some MiB takes seconds in a
// debug build.
Bytes ReadBytes(const std::string& path) {
    // Opened at the end, so that tellg gives the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    Bytes bytes(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // Drops the tail if fewer bytes arrived than the size promised.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

Bytes Slice(const Bytes& bytes, size_t at, size_t count) {
    if (at >= bytes.size()) return {};
    // Compares with what is left, as at + count could overflow: 5 bytes, at 3, count 4 gives 2.
    const size_t take = bytes.size() - at < count ? bytes.size() - at : count;
    return Bytes(bytes.begin() + at, bytes.begin() + at + take);
}

// File name and path questions.
#include "io/file_names.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// Answers questions about paths, by comparing the ends of two strings without regard to case or by
// asking the file system.
bool HasExtension(const char* path, const char* ext) {
    size_t n = std::strlen(path), m = std::strlen(ext);
    if (n < m) return false;
    for (size_t i = 0; i < m; i++) {
        int c = std::tolower(static_cast<unsigned char>(path[n - m + i]));
        if (c != std::tolower(static_cast<unsigned char>(ext[i]))) return false;
    }
    return true;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Needs existing files: a failed lookup counts as not the same.
    return fs::equivalent(fs::u8path(a), fs::u8path(b), ec) && !ec;
}

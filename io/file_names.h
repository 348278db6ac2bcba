// Questions about file names and paths (UTF-8) that the readers, writers and commands share.
#pragma once
#include <string>

// True when the file name ends in ext (".png"), in any case.
bool HasExtension(const char* path, const char* ext);

// Whether a and b name one existing file, however each is spelled.
bool SameFile(const std::string& a, const std::string& b);

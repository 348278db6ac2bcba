// The end-to-end run's check of the saved ROM.
#pragma once
// The check of the ROM after the run, with a frame reader of its own.
#include <cstddef>

// quillox-e2e-tool rom ROM SIZE: the bytes after both saves and the exit;
// `firstEnd` is the file's length after the first save.
int Rom(const char* path, size_t firstEnd);

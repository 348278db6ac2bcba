// How large a BMP or PNG file says its picture is, read from the header alone.
#pragma once
// The size probe: how large a picture file says it is, read from its header
// alone, so that a buffer can be made for it before it is imported.
#include <cstdint>

#include "rom/io_result.h"

// A PNG's or a BMP's width and height (rows, whatever their order), read
// with the readers' own header checks; a file of any other kind is 1 x 1,
// left for its reader to refuse. Refused when the file cannot be read or its
// header is damaged.
IoResult PictureFileSize(const char* path, int64_t& width, int64_t& height);

// PNG reading for the command-line tests: a written picture's indices and entries.
#pragma once
#include <lodepng.h>

#include <string>
#include <vector>

// The palette indices of an indexed PNG of 8 bits or fewer, rows from the
// top, with its size and colour mode as the file has them.
std::vector<unsigned char> PngIndices(const std::string& file, unsigned& w, unsigned& h,
                                      LodePNGColorMode& mode);

#pragma once
#include <windows.h>

#include <string>

// Modal file choosers. The filter is a Win32 filter list (pairs of
// description and pattern, each ending in a zero byte, an extra zero at the
// end). The result is empty when the user cancelled or the chooser failed.
// The filters of the program's choosers, named after what is chosen.
inline constexpr char kOpenRomFilter[] =
    "Quillox Roms (binary)\0*.bin\0Quillox Roms (smd)\0*.smd\0Quillox Roms (32x)\0*.32x\0"
    "All Files\0*.*\0";
// The second ROM image whose tiles an SC file names.
inline constexpr char kScSourceRomFilter[] =
    "Genesis Roms (binary)\0*.bin\0Genesis Roms (smd)\0*.smd\0Genesis Roms (32x)\0*.32x\0"
    "All Files\0*.*\0";
// BMP export and both BMP imports.
inline constexpr char kBitmapFilter[] = "Bitmap Files\0*.bmp\0All Files\0*.*\0";
// Raw tile files, imported and exported.
inline constexpr char kTileFilter[] =
    "Uncompressed Art Files\0*.bin\0Uncompressed Art Files\0*.dat\0All Files\0*.*\0";
inline constexpr char kScFilter[] = "SC Files\0*.sc\0All Files\0*.*\0";

std::string OpenFileBox(const char* title, const char* filter);
std::string SaveFileBox(const char* title, const char* filter, const char* defExt);

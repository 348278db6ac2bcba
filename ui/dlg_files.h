// The modal file choosers and the filter lists of every chooser the program opens.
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
// Art exported as a bitmap (a name ending in .png gives a PNG), and the
// pictures the bitmap import dialog reads: PNG comes after the bitmap pairs.
inline constexpr char kPictureFilter[] = "Bitmap Files\0*.bmp\0All Files\0*.*\0PNG Files\0*.png\0";
// Palette files, their format named by the extension.
inline constexpr char kPaletteFilter[] =
    "JASC Palettes\0*.pal\0GIMP Palettes\0*.gpl\0Adobe Colour Tables\0*.act\0"
    "ROM Palette Words\0*.bin\0All Files\0*.*\0";
inline constexpr char kPaletteOpenFilter[] =
    "Palette Files\0*.pal;*.gpl;*.act;*.bin\0JASC Palettes\0*.pal\0GIMP Palettes\0*.gpl\0"
    "Adobe Colour Tables\0*.act\0ROM Palette Words\0*.bin\0All Files\0*.*\0";
// Raw tile files, imported and exported.
inline constexpr char kTileFilter[] =
    "Uncompressed Art Files\0*.bin\0Uncompressed Art Files\0*.dat\0All Files\0*.*\0";
inline constexpr char kScFilter[] = "SC Files\0*.sc\0All Files\0*.*\0";

// The owner is disabled while the chooser is open.
std::string OpenFileBox(HWND owner, const char* title, const char* filter);
std::string SaveFileBox(HWND owner, const char* title, const char* filter, const char* defExt);

// The "Bitmap Importing Options" dialog's procedure and its program-wide state.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

// The "Bitmap Importing Options" dialog (template IDD_BITMAP_IMPORT). Its
// state is program-wide; each opening starts without a picture, a file or
// a portion, at the zoom of the last one.
INT_PTR CALLBACK BI_DLG_Func(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

extern char bi_filename[260];  // the chosen BMP file, imported by OK
// The loaded picture; none before Browse, after choosing a file that cannot
// be previewed, and after closing.
extern HBITMAP it;
// Pixels of the picture shown, 32 bits per pixel, laid out as `bi` says.
// Pictures narrower than 272 or lower than 214 sit at the top-left corner
// of a grey 272 x 214 backdrop.
extern std::vector<unsigned char> nbts;
extern BITMAPINFO bi;
extern int32_t ciw, cih;    // size of the chosen picture; 0 when it cannot be previewed
extern int32_t scrx, scry;  // picture pixel at the selector's top-left corner
extern int32_t scrm;        // selector zoom, at least 1
// The portion in picture pixels: top and left inclusive, bottom and right
// exclusive; rectb == -20 means the whole picture.
extern int32_t rectt, rectl, rectb, rectr;
extern bool cip;   // "Import Palette"
extern bool cipo;  // "Import Portion"

// The main window's import and export commands.
#pragma once
#include <windows.h>

// The main window's import and export commands; each runs inside the
// WM_COMMAND that started it and repaints what it changed.
void ImportBitmapCmd(HWND hDlg);   // IDC_IMPORT_BITMAP
void ExportBitmapCmd(HWND hDlg);   // IDC_EXPORT_BITMAP
void ImportPixelsCmd(HWND hDlg);   // IDC_IMPORT_PIXELS
void ExportPixelsCmd(HWND hDlg);   // IDC_EXPORT_PIXELS
void ImportScCmd(HWND hDlg);       // IDC_IMPORT_SC and the menu's SC item
void ExportPaletteCmd(HWND hDlg);  // IDM_EXPORT_PALETTE
void ImportPaletteCmd(HWND hDlg);  // IDM_IMPORT_PALETTE
// The two imports with the file already chosen: the bitmap import dialog
// opens with it (null: with none, as its button opens it), the palette
// import takes it as if chosen in its Open box.
void ImportBitmapFrom(HWND hDlg, const char* path);
void ImportPaletteFrom(HWND hDlg, const char* path);

// The main window's Copy and Paste commands.
#pragma once
#include <windows.h>

// Copy and paste of the frame through the clipboard, as a device-independent
// bitmap (CF_DIB), so that other programs can take and give pictures.
void CopyCmd(HWND hDlg);   // IDM_COPY: the frame at 1:1, its whole opaque extent
void PasteCmd(HWND hDlg);  // IDM_PASTE: a picture reduced to the palette, at the top-left

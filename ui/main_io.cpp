#include "ui/main_io.h"

void ImportBitmapCmd(HWND) {}
void ExportBitmapCmd(HWND) {}
void ImportPixelsCmd(HWND) {}
void ExportPixelsCmd(HWND) {}
void ImportScCmd(HWND) {}

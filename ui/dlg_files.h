#pragma once
#include <string>

#include <windows.h>

// Modal file choosers. The filter is a Win32 filter list (pairs of
// description and pattern, each ending in a zero byte, an extra zero at the
// end). The result is empty when the user cancelled or the chooser failed.
std::string OpenFileBox(const char* title, const char* filter);
std::string SaveFileBox(const char* title, const char* filter, const char* defExt);

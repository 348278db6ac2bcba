// The modal file choosers for opening and saving.
#include "ui/dlg_files.h"

#include <commdlg.h>

namespace {

// The record without the members added in Windows 2000. The owner is
// disabled while the chooser is shown, so no other command can run then.
OPENFILENAMEA FileBoxRecord(HWND owner, char* path, const char* title, const char* filter) {
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = title;
    return ofn;
}

}  // namespace

std::string OpenFileBox(HWND owner, const char* title, const char* filter) {
    char path[MAX_PATH] = "";
    OPENFILENAMEA ofn = FileBoxRecord(owner, path, title, filter);
    ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&ofn)) return std::string();
    return path;
}

std::string SaveFileBox(HWND owner, const char* title, const char* filter, const char* defExt) {
    char path[MAX_PATH] = "";
    OPENFILENAMEA ofn = FileBoxRecord(owner, path, title, filter);
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    ofn.lpstrDefExt = defExt;
    if (!GetSaveFileNameA(&ofn)) return std::string();
    return path;
}

// Dropped and named files: a ROM opens, a picture goes to the bitmap import, a palette imports.
#include "ui/main_drop.h"

#include <shellapi.h>

#include <cstdio>
#include <initializer_list>

#include "edit/rom_guard.h"
#include "io/file_names.h"
#include "rom/rom_file.h"
#include "ui/main_io.h"
#include "ui/main_rom.h"
#include "ui/main_state.h"

namespace {

enum class GivenKind { Rom, Picture, Palette, Other };

bool HasAnyExtension(const std::string& path, std::initializer_list<const char*> exts) {
    for (const char* ext : exts) {
        if (HasExtension(path.c_str(), ext)) return true;
    }
    return false;
}

// By the extensions the Open command and the two imports offer; a file
// with none of them is still taken for a ROM when it looks like one.
GivenKind KindOf(const std::string& path) {
    if (HasAnyExtension(path, {".bin", ".smd", ".32x"})) return GivenKind::Rom;
    if (HasAnyExtension(path, {".bmp", ".png"})) return GivenKind::Picture;
    if (HasAnyExtension(path, {".pal", ".gpl", ".act"})) return GivenKind::Palette;
    if (FileLength(path) >= 0 && RomLookProblem(path).empty()) return GivenKind::Rom;
    return GivenKind::Other;
}

// The imports keep their file in a 260-byte buffer, as their choosers do.
bool MayImport(HWND hDlg, const std::string& path, const char* what) {
    if (!rom_open) {
        ShowFileError(hDlg, what, path.c_str(), "No ROM is open: open a ROM first.");
        return false;
    }
    if (path.size() >= 260) {
        ShowFileError(hDlg, what, path.c_str(), "Its path is longer than 259 characters.");
        return false;
    }
    return true;
}

void OpenGivenFile(HWND hDlg, const std::string& path) {
    switch (KindOf(path)) {
        case GivenKind::Rom:
            // The question about unsaved changes comes first, as in the Open command.
            if (MayDropChanges(hDlg)) OpenRomPath(hDlg, path);
            return;
        case GivenKind::Picture:
            if (MayImport(hDlg, path, "The picture was not imported.")) {
                ImportBitmapFrom(hDlg, path.c_str());
            }
            return;
        case GivenKind::Palette:
            if (MayImport(hDlg, path, "The palette was not imported.")) {
                ImportPaletteFrom(hDlg, path.c_str());
            }
            return;
        case GivenKind::Other:
            ShowFileError(hDlg, "The file was not opened.", path.c_str(),
                          FileLength(path) < 0
                              ? "It does not exist or cannot be read."
                              : "It is not a ROM image (.bin, .smd, .32x), a picture (.bmp, .png) "
                                "or a palette file (.pal, .gpl, .act).");
            return;
    }
}

void OpenGivenFiles(HWND hDlg, const std::vector<std::string>& paths, const char* how) {
    if (paths.empty()) return;
    if (paths.size() > 1) {
        char text[800];
        snprintf(text, sizeof text, "%zu files were %s; only the first is taken:\n\n%s",
                 paths.size(), how, paths[0].c_str());
        MessageBoxA(hDlg, text, "Quillox Art Editor", MB_OK | MB_ICONINFORMATION);
        if (!IsWindow(hDlg)) return;
    }
    OpenGivenFile(hDlg, paths[0]);
}

std::string DroppedPath(HDROP drop, UINT index) {
    const UINT length = DragQueryFileA(drop, index, nullptr, 0);
    std::string path(length + 1, '\0');
    DragQueryFileA(drop, index, path.data(), length + 1);
    path.resize(length);
    return path;
}

// A path relative to the folder the editor started in would point
// elsewhere once a file chooser has changed the current folder.
std::string FullPath(const std::string& path) {
    char full[4 * MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full) return path;
    return full;
}

}  // namespace

void AcceptDroppedFiles(HWND hDlg) {
    DragAcceptFiles(hDlg, TRUE);
}

// While one of the window's boxes is open the window is disabled and takes
// no drop, as it takes no click: the command under way keeps its files.
void DropFiles(HWND hDlg, HDROP drop) {
    std::vector<std::string> paths;
    if (IsWindowEnabled(hDlg)) {
        const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) paths.push_back(DroppedPath(drop, i));
    }
    DragFinish(drop);
    OpenGivenFiles(hDlg, paths, "dropped on the window");
}

void OpenNamedFiles(HWND hDlg, const std::vector<std::string>& paths) {
    std::vector<std::string> full;
    for (const std::string& path : paths) full.push_back(FullPath(path));
    OpenGivenFiles(hDlg, full, "named on the command line");
}

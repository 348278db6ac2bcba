#include "ui/main_io.h"

#include <cstdio>
#include <string>

#include "gfx/framebuffer.h"
#include "io/export.h"
#include "io/import.h"
#include "res/resource.h"
#include "rom/quillox_palette.h"
#include "ui/bitmap_import.h"
#include "ui/dlg_files.h"
#include "ui/dlg_input.h"
#include "ui/dlg_main.h"
#include "ui/main_canvas.h"
#include "ui/main_edit.h"

namespace {

// A command's own copy of a chooser's answer; false when nothing (or more
// than the buffer holds) was chosen.
bool TakePath(const std::string& chosen, char (&path)[260]) {
    if (chosen.empty() || chosen.size() >= sizeof path) return false;
    snprintf(path, sizeof path, "%s", chosen.c_str());
    return true;
}

void InvalidateFrameAndColors(HWND hDlg) {
    InvalidateArt(hDlg);
    InvalidateColorBoxes(hDlg);
}

}  // namespace

void ImportBitmapCmd(HWND hDlg) {
    BeginEdit();
    const INT_PTR result = DialogBoxParamA(
        GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_BITMAP_IMPORT), hDlg, BI_DLG_Func, 0);
    EndEdit(hDlg, result == kBitmapPaletteWritten);
    InvalidateFrameAndColors(hDlg);
}

void ExportBitmapCmd(HWND hDlg) {
    char path[260];
    if (!TakePath(SaveFileBox("Export a Bitmap File", kBitmapFilter, "bmp"), path)) return;
    ComposePreview();
    IoResult result = BufToBitmap(path, prevbuf);
    if (!result.ok) {
        ShowFileError(hDlg, "The bitmap could not be exported.", path, result.reason.c_str());
    }
}

// A file shorter than the tiles asked for is refused as a whole: the tiles
// are drawn into a copy of the frame that is kept only when all were there.
void ImportPixelsCmd(HWND hDlg) {
    char path[260];
    if (!TakePath(OpenFileBox("Import an Uncompressed Art File", kTileFilter), path)) return;
    int32_t across = InputBox("Enter width (number of tiles across) to import: ");
    int32_t down = InputBox("Enter height (number of tiles up & down) to import: ");
    FrameBuffer picture;
    picture.Init(fbuf.width, fbuf.height);
    CopyBuf(fbuf, picture);
    BeginEdit();
    UArtResult result = UArtToBuf(path, across, down, picture, palettes[pl1Sel]);
    if (result.ok && result.missingTiles == 0) CopyBuf(picture, fbuf);
    EndEdit(hDlg);
    picture.Delete();
    if (!result.ok) {
        ShowFileError(hDlg, "The tile file could not be imported.", path, result.reason.c_str());
    } else if (result.missingTiles > 0) {
        char reason[200];
        snprintf(reason, sizeof reason,
                 "The file is too short: %lld of the %ld x %ld tiles asked for are not in it "
                 "in full. Nothing was imported.",
                 static_cast<long long>(result.missingTiles), static_cast<long>(across),
                 static_cast<long>(down));
        ShowFileError(hDlg, "The tile file could not be imported.", path, reason);
    }
    InvalidateFrameAndColors(hDlg);
}

void ExportPixelsCmd(HWND hDlg) {
    char path[260];
    if (!TakePath(SaveFileBox("Export a Uncompressed Art File", kTileFilter, "bin"), path)) return;
    ComposePreview();
    IoResult result = BufToUArt(path, prevbuf, palettes[pl1Sel]);
    if (!result.ok) {
        ShowFileError(hDlg, "The tiles could not be exported.", path, result.reason.c_str());
    }
}

// Unreadable lines and tiles past the end of the ROM image do not make the
// import fail, and a successful import shows no box.
void ImportScCmd(HWND hDlg) {
    char scPath[260];
    char romPath[260];
    if (!TakePath(OpenFileBox("Choose the .SC file you would like to use to import", kScFilter),
                  scPath)) {
        return;
    }
    if (!TakePath(OpenFileBox("Choose the ROM to import pixel data from", kScSourceRomFilter),
                  romPath)) {
        return;
    }
    BeginEdit();
    ScResult result = ROMArtViaSCToBuf(romPath, scPath, fbuf, palettes[pl1Sel]);
    EndEdit(hDlg);
    if (!result.ok) {
        char files[600];
        snprintf(files, sizeof files, "%s\n%s", scPath, romPath);
        ShowFileError(hDlg, "The tiles could not be imported through the SC file.", files,
                      result.reason.c_str());
    }
    InvalidateFrameAndColors(hDlg);
}

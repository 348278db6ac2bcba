// The main window's import and export commands: bitmaps, raw tiles, SC files and palettes.
#include "ui/main_io.h"

#include <cstdio>
#include <string>

#include "gfx/framebuffer.h"
#include "io/export.h"
#include "io/file_draft.h"
#include "io/file_names.h"
#include "io/import.h"
#include "io/palette_file.h"
#include "io/png.h"
#include "res/resource.h"
#include "rom/quillox_palette.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"
#include "ui/bitmap_import.h"
#include "ui/canvas_state.h"
#include "ui/canvas_view.h"
#include "ui/dlg_files.h"
#include "ui/dlg_input.h"
#include "ui/main_canvas.h"
#include "ui/main_edit.h"
#include "ui/main_rom.h"
#include "ui/main_state.h"
#include "ui/rom_writes.h"

namespace {

// A command's own copy of a chooser's answer; false when nothing (or more
// than the buffer holds) was chosen.
bool TakePath(const std::string& chosen, char (&path)[260]) {
    // The parameter is a reference to the array, so sizeof gives 260 and not a pointer's size. A
    // path of 259 characters fits with its closing zero; one of 260 is refused rather than cut
    // short, which could name another file.
    if (chosen.empty() || chosen.size() >= sizeof path) return false;
    snprintf(path, sizeof path, "%s", chosen.c_str());
    return true;
}

// An export never replaces the open ROM, however its path is spelled.
bool IsOpenRom(HWND hDlg, const char* target, const char* what) {
    // With no ROM open there is nothing to protect and the paths are not compared. On true the
    // user has already been told, so the caller just returns.
    if (!rom_open || !SameFile(target, RomPath())) return false;
    ShowFileError(hDlg, what, target, "It is the open ROM; the export would replace it.");
    return true;
}

// An import can change the palette as well as the pixels, so the colour boxes are repainted
// together with the art.
void InvalidateFrameAndColors(HWND hDlg) {
    InvalidateArt(hDlg);
    InvalidateColorBoxes(hDlg);
}

void TellColorsLeftOut(HWND hDlg, int32_t colorsInFile, const char* path) {
    char text[600];
    snprintf(text, sizeof text,
             "The file holds %d colours; the first 16 became slots 0 to 15 and the rest were "
             "left out.\n\n%s",
             colorsInFile, path);
    MessageBoxA(hDlg, text, "Quillox Art Editor", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

void ImportBitmapCmd(HWND hDlg) {
    ImportBitmapFrom(hDlg, nullptr);
}

// The dialog is modal: the call returns only once it is closed, so all it did to fbuf and the
// palette falls into one undo step, and the path, handed over as a bare pointer, stays valid for
// as long as the dialog can read it. The dialog's own result is not looked at.
void ImportBitmapFrom(HWND hDlg, const char* path) {
    RunEdit(hDlg, [&] {
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_BITMAP_IMPORT), hDlg,
                        BI_DLG_Func, reinterpret_cast<LPARAM>(path));
        return true;
    });
    InvalidateFrameAndColors(hDlg);
}

void ExportBitmapCmd(HWND hDlg) {
    char path[260];
    if (!TakePath(SaveFileBox(hDlg, "Export a Bitmap File", kPictureFilter, "bmp"), path)) return;
    if (IsOpenRom(hDlg, path, "The bitmap was not exported.")) return;
    // A PNG holds the whole frame with each pixel's slot, the frame's own
    // where the picture still shows it; a BMP the preview.
    const bool png = HasExtension(path, ".png");
    // BufToBitmap reads prevbuf, which holds whatever was composed last, so it is brought up to
    // date from fbuf first. The PNG is written from fbuf and needs no preview.
    if (!png) ComposePreview();
    IoResult result =
        png ? BufToPng(path, fbuf, palettes[pl1Sel], curArt, artMag) : BufToBitmap(path, prevbuf);
    if (!result.ok) {
        ShowFileError(hDlg, "The bitmap could not be exported.", path, result.reason.c_str());
    }
}

void ExportPaletteCmd(HWND hDlg) {
    char path[260];
    if (!TakePath(SaveFileBox(hDlg, "Export a Palette File", kPaletteFilter, "pal"), path)) return;
    if (IsOpenRom(hDlg, path, "The palette was not exported.")) return;
    IoResult result = ExportPaletteFile(path, palettes[pl1Sel]);
    if (!result.ok) {
        ShowFileError(hDlg, "The palette could not be exported.", path, result.reason.c_str());
    }
}

void ImportPaletteCmd(HWND hDlg) {
    char path[260];
    if (!TakePath(OpenFileBox(hDlg, "Import a Palette File", kPaletteOpenFilter), path)) return;
    ImportPaletteFrom(hDlg, path);
}

void ImportPaletteFrom(HWND hDlg, const char* path) {
    // The file is read into a copy, so one that fails to load leaves the group's palette untouched
    // and opens no undo step.
    palette changed = palettes[pl1Sel];
    PaletteFileResult read = ImportPaletteFile(path, changed);
    if (!read.ok) {
        ShowFileError(hDlg, "The palette could not be imported.", path, read.reason.c_str());
        return;
    }
    RunEdit(
        hDlg,
        [&] {
            // On false RecolorFrame has already told the user and changed nothing. Passing the
            // false on makes RunEdit cancel the step, and the question about the ROM is never
            // asked.
            if (!RecolorFrame(hDlg, changed, "The palette was not imported.")) return false;
            // This comes before the message boxes because they run their own message loop: the
            // window can repaint behind them, and the user sees the new colours while deciding
            // whether to write them.
            InvalidateFrameAndColors(hDlg);
            // A file of 256 colours brings the notice and loses 240 of them; one of exactly 16
            // passes silently.
            if (read.colorsInFile > 16) TellColorsLeftOut(hDlg, read.colorsInFile, path);
            const bool toRom = MessageBoxA(hDlg, "Write palette to actual ROM?", "Question",
                                           MB_YESNO | MB_ICONQUESTION) == IDYES;
            // RecolorFrame has given the group its new palette by now, so this must stay after it.
            // Answering No skips only the write: the colours stay in the editor as an undo step.
            if (toRom) SavePalette(hDlg);
            return true;
        },
        EditKind::kColors);
}

// A file shorter than the tiles asked for is refused as a whole: the tiles
// are drawn into a copy of the frame that is kept only when all were there.
void ImportPixelsCmd(HWND hDlg) {
    char path[260];
    if (!TakePath(OpenFileBox(hDlg, "Import an Uncompressed Art File", kTileFilter), path)) return;
    int32_t across = InputBox(hDlg, "Enter width (number of tiles across) to import: ");
    int32_t down = InputBox(hDlg, "Enter height (number of tiles up & down) to import: ");
    FrameBuffer picture;
    // The scratch buffer has fbuf's size and starts with its pixels, so copying it back whole
    // leaves the art outside the imported tiles as it was.
    picture.Init(fbuf.width, fbuf.height);
    CopyBuf(fbuf, picture);
    UArtResult result;
    RunEdit(hDlg, [&] {
        result = UArtToBuf(path, across, down, picture, palettes[pl1Sel]);
        // Asking for 4 x 2 tiles from a file that holds only 6 in full gives missingTiles 2: the
        // copy is dropped and fbuf keeps its pixels, although result.ok is true. That is why both
        // are tested here and again for the messages below.
        if (result.ok && result.missingTiles == 0) CopyBuf(picture, fbuf);
        return true;
    });
    // The buffer is released by hand, so no return may be added between its Init and this line.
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
    if (!TakePath(SaveFileBox(hDlg, "Export a Uncompressed Art File", kTileFilter, "bin"), path))
        return;
    // Two names are checked, the chosen one and the one TplPath derives from it. The second test
    // runs only when the first finds nothing, so at most one message appears.
    if (IsOpenRom(hDlg, path, "The tiles were not exported.") ||
        IsOpenRom(hDlg, TplPath(path).c_str(), "The tiles were not exported.")) {
        return;
    }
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
    if (!TakePath(
            OpenFileBox(hDlg, "Choose the .SC file you would like to use to import", kScFilter),
            scPath)) {
        return;
    }
    // Both files are chosen before the step opens, so cancelling either chooser leaves the history
    // alone. This ROM is only a source of pixels and need not be the open one.
    if (!TakePath(OpenFileBox(hDlg, "Choose the ROM to import pixel data from", kScSourceRomFilter),
                  romPath)) {
        return;
    }
    ScResult result;
    RunEdit(hDlg, [&] {
        // The tiles go straight into fbuf, with no scratch copy as in ImportPixelsCmd. The step is
        // kept whatever the result, so undo also covers anything drawn before a failure.
        result = ROMArtViaSCToBuf(romPath, scPath, fbuf, palettes[pl1Sel]);
        return true;
    });
    if (!result.ok) {
        // Two paths of up to 259 characters, the line break and the closing zero come to 520
        // bytes, so neither name is cut.
        char files[600];
        snprintf(files, sizeof files, "%s\n%s", scPath, romPath);
        ShowFileError(hDlg, "The tiles could not be imported through the SC file.", files,
                      result.reason.c_str());
    }
    // The repaint follows a failure too, since fbuf may have been drawn on by then.
    InvalidateFrameAndColors(hDlg);
}

// Asking before unsaved changes are dropped, and putting a list back on Cancel.
#include "ui/main_unsaved.h"

#include "rom/rom_file.h"
#include "ui/canvas_state.h"
#include "ui/main_canvas.h"
#include "ui/main_edit.h"
#include "ui/main_rom.h"

bool MayDropChanges(HWND hDlg) {
    // A stroke still held (a key pressed with the button down) counts too.
    if (mousedown) MouseUp(hDlg);
    if (!rom_open || !HasUnsavedArt()) return true;
    const int answer = MessageBoxA(hDlg, "The art has changes that are not saved. Save them first?",
                                   "Quillox Art Editor", MB_YESNOCANCEL | MB_ICONWARNING);
    if (!IsWindow(hDlg)) return false;
    if (answer == IDNO) return true;
    if (answer != IDYES) return false;
    return SaveArt(hDlg) && IsWindow(hDlg);
}

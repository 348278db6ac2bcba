// Copying the frame to the clipboard as a DIB, and pasting a clipboard picture into it.
#include "ui/main_clipboard.h"

#include <cstring>
#include <string>
#include <vector>

#include "gfx/framebuffer.h"
#include "io/dib.h"
#include "io/reduce.h"
#include "rom/quillox_palette.h"
#include "ui/canvas_state.h"
#include "ui/canvas_view.h"
#include "ui/main_edit.h"
#include "ui/main_state.h"

namespace {

const char kClipboard[] = "(the clipboard)";
const char kClipboardBusy[] = "the clipboard is in use by another program";

// Hands the bytes to the clipboard, which owns them from then on.
bool PutDib(HWND hDlg, const std::vector<uint8_t>& dib, std::string& reason) {
    // The block is filled before the clipboard is opened, so running out of memory leaves the old
    // contents in place. SetClipboardData needs GMEM_MOVEABLE memory.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    void* bytes = memory ? GlobalLock(memory) : nullptr;
    // Null stands for a failed allocation or a failed lock; only the second leaves a block to
    // free.
    if (!bytes) {
        if (memory) GlobalFree(memory);
        reason = "there is not enough memory for the picture";
        return false;
    }
    memcpy(bytes, dib.data(), dib.size());
    GlobalUnlock(memory);
    if (!OpenClipboard(hDlg)) {
        GlobalFree(memory);
        reason = kClipboardBusy;
        return false;
    }
    EmptyClipboard();
    const bool put = SetClipboardData(CF_DIB, memory) != nullptr;
    CloseClipboard();
    if (!put) {
        // Ownership passes only when SetClipboardData succeeds, so a refused block is still freed
        // here.
        GlobalFree(memory);
        reason = "the clipboard did not take the picture";
    }
    return put;
}

// A picture in any of the clipboard's bitmap formats comes as CF_DIB: the
// platform converts the others.
bool TakeDib(HWND hDlg, std::vector<uint8_t>& dib, std::string& reason) {
    if (!IsClipboardFormatAvailable(CF_DIB)) {
        reason = "the clipboard holds no picture";
        return false;
    }
    if (!OpenClipboard(hDlg)) {
        reason = kClipboardBusy;
        return false;
    }
    HANDLE data = GetClipboardData(CF_DIB);
    const auto* bytes = static_cast<const uint8_t*>(data ? GlobalLock(data) : nullptr);
    if (bytes) {
        // The handle stays the clipboard's, so the bytes are copied out before CloseClipboard.
        // GlobalSize may be more than was allocated, so dib can end in spare bytes.
        dib.assign(bytes, bytes + GlobalSize(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    if (!bytes) reason = "the picture could not be read from the clipboard";
    return bytes != nullptr;
}

// Draws the picture over a copy of the frame, kept only when the whole
// picture could be reduced; the palette stays as it is.
IoResult DrawPasted(const RgbPicture& picture) {
    FrameBuffer pasted;
    pasted.Init(fbuf.width, fbuf.height);
    CopyBuf(fbuf, pasted);
    palette pal = palettes[pl1Sel];
    IoResult result =
        RgbPictureToBuf(picture, pasted, pal, 0, 0, 0, kBitmapWholePicture, 0, artMag);
    if (result.ok) CopyBuf(pasted, fbuf);
    pasted.Delete();
    return result;
}

}  // namespace

void CopyCmd(HWND hDlg) {
    std::string reason;
    if (!PutDib(hDlg, BufToDib(fbuf, artMag), reason)) {
        ShowFileError(hDlg, "The art could not be copied.", kClipboard, reason.c_str());
    }
}

void PasteCmd(HWND hDlg) {
    std::vector<uint8_t> dib;
    std::string reason;
    if (!TakeDib(hDlg, dib, reason)) {
        ShowFileError(hDlg, "Nothing was pasted.", kClipboard, reason.c_str());
        return;
    }
    RgbPicture picture;
    IoResult result = DecodeDib(dib.data(), dib.size(), picture);
    if (result.ok) {
        RunEdit(hDlg, [&] {
            result = DrawPasted(picture);
            return result.ok;
        });
    }
    if (!result.ok) {
        ShowFileError(hDlg, "Nothing was pasted.", kClipboard, result.reason.c_str());
        return;
    }
    InvalidateArt(hDlg);
}

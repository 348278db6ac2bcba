// The Win32 fault tests' fixture ROM, and the helpers that drive the window and check its files.
#include "win32/faults/fault_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/main.h"
#include "res/resource.h"
#include "rom/fix_checksum.h"
#include "ui/dlg_main.h"

// Builds the fixture ROM in memory and on disk, then drives the editor's main dialog with window
// messages while scripted steps answer the boxes that come up. A test makes the window with
// CreateMain, opens a ROM with OpenThroughWindow, sends commands, compares the file's bytes with
// StrayChanges and finishes with CloseMain. The boxes met come back as ModalSeen records whose
// step is an index into the script, so reordering a script changes what the checks on its steps
// mean.
const char kEditor[] = "Quillox Art Editor";

namespace {

constexpr uint32_t kBase = 0x02000000;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

Bytes FixtureBytes() {
    Bytes b(kFixtureSize);
    // Neighbours differ by 7 modulo 256: positions 0, 1 and 36 hold 3, 10 and 255, and position 37
    // wraps to 6.
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 7 + 3);
    // The mark the editor looks for before it takes a file for a ROM image.
    std::copy_n("SEGA", 4, b.begin() + 0x100);
    // All 80 groups get the same first word here; group 0's is replaced just below with 0x02000000
    // + 0x0804C0 = 0x020804C0, so the loop has to run first.
    for (int g = 0; g < 80; ++g) PutBE32(b, size_t(pdata[g]), 0xFF000000);
    PutBE32(b, size_t(pdata[0]), kBase + kFrameAt);
    // Left 0, right 3, top 0, bottom 1; rows of 1 2 3 4 and 5 5 5 5.
    const Bytes frame = {0, 0, 0, 3, 0, 0, 1, 0, 0, 4, 0, 0, 1,
                         2, 3, 4, 0, 4, 1, 0, 5, 5, 5, 5, 0, 0};
    std::copy(frame.begin(), frame.end(), b.begin() + kFrameAt);
    return b;
}

std::string WriteFixture(const std::string& dir, const char* name) {
    const std::string path = dir + "\\" + name;
    // An empty string means that the write failed.
    return WriteBytes(path, FixtureBytes()) ? path : std::string();
}

bool RestoreFile(const std::string& path, const Bytes& bytes) {
    // The editor still has the file open, so both share modes are needed here. OPEN_EXISTING makes
    // a missing file a failure instead of creating it.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    // SetEndOfFile cuts at the current position, which is right behind the bytes just written, so
    // whatever a save appended is dropped.
    const bool ok = WriteFile(h, bytes.data(), DWORD(bytes.size()), &put, nullptr) &&
                    put == bytes.size() && SetEndOfFile(h);
    return CloseHandle(h) && ok;
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    // The search returns names in an order that depends on the file system; sorting lets two
    // listings be compared directly.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<size_t> StrayChanges(const Bytes& a, const Bytes& b,
                                 const std::vector<Range>& allowed) {
    std::vector<size_t> stray;
    const size_t n = std::max(a.size(), b.size());
    // Stops after 8 positions, enough for a readable failure message, so the result is not a full
    // count.
    for (size_t i = 0; i < n && stray.size() < 8; ++i) {
        const bool free = std::any_of(allowed.begin(), allowed.end(), [i](const Range& r) {
            return i >= r.from && i < r.from + r.count;
        });
        if (free) continue;
        // A position that only one side has counts as a change. With sizes 10 and 12, equal bytes
        // and the range {10, 1} allowed, the answer is 11.
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) stray.push_back(i);
    }
    return stray;
}

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Names(const std::string& text, const std::string& path) {
    return Lower(text).find(Lower(FileName(path))) != std::string::npos;
}

HWND CreateMain() {
    HWND hMain = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                    MAIN_DLG_Func, 0);
    if (hMain) ShowWindow(hMain, SW_SHOW);
    PumpMessages();
    return hMain;
}

std::vector<ModalSeen> Command(HWND hMain, int id, int code, std::vector<ModalStep> boxes) {
    // For a control, lParam carries its handle as in a real notification; for a menu id GetDlgItem
    // finds nothing and lParam is 0.
    return WatchWhile(hMain, WM_COMMAND, MAKEWPARAM(id, code),
                      reinterpret_cast<LPARAM>(GetDlgItem(hMain, id)), Optional(std::move(boxes)));
}

void ClickGroup(HWND hMain, int row) {
    // LB_SETCURSEL sends no LBN_SELCHANGE by itself, so the notification has to follow by hand.
    SendDlgItemMessageA(hMain, IDC_GROUP_LIST, LB_SETCURSEL, row, 0);
    Command(hMain, IDC_GROUP_LIST, LBN_SELCHANGE);
}

namespace {

ModalStep DropChanges() {
    return {{{kEditor, PressButton(IDNO), TextHas("changes that are not saved")}}, true};
}

}  // namespace

bool OpenThroughWindow(HWND hMain, const std::string& path) {
    const std::vector<ModalSeen> met =
        Command(hMain, IDM_OPEN, 0, {DropChanges(), {"Load a Quillox Rom", TypeFileName(path)}});
    // Step 0 is the question about unsaved changes and step 1 the file chooser. The chooser must
    // have come, and any box beyond these two makes the open count as failed.
    return AllAnswered(met) && Took(met, 1) && met.size() == (Took(met, 0) ? 2u : 1u);
}

ModalStep DeclineWritingWithoutBackup() {
    return {"Question", PressButton(IDNO), TextHas("could not be written")};
}

bool BackupFailed(const std::vector<ModalSeen>& met) {
    return std::any_of(met.begin(), met.end(), [](const ModalSeen& m) {
        // Other boxes share the caption "Question", so the text decides. It must stay the same as
        // in DeclineWritingWithoutBackup.
        return m.caption == "Question" && m.text.find("could not be written") != std::string::npos;
    });
}

void ExpectBackupWholeOrAbsent(const std::string& rom, const Bytes& before) {
    const std::string backup = rom + ".bak";
    if (!Exists(backup)) return;
    EXPECT_EQ(ReadBytes(backup), before) << "the backup is not whole";
}

std::vector<ModalSeen> CloseMain(HWND hMain, int answer, ModalAction beforeAnswer) {
    ModalAction act = PressButton(answer);
    // Runs beforeAnswer while the question is already showing, so a fault armed there does not
    // count the calls made before it.
    if (beforeAnswer) act = Then({beforeAnswer, act});
    std::vector<ModalSeen> met =
        WatchWhile(hMain, WM_CLOSE, 0, 0,
                   Optional({DropChanges(),
                             {kRomSumCaption, act, TextHas("Would you like")},
                             DeclineWritingWithoutBackup(),
                             {kRomSumCaption, PressButton(IDOK)},
                             {kEditor, PressButton(IDOK)}}));
    PumpMessages();
    // Must come before the renumbering, or the exit check's own step would become 0 and be erased
    // too.
    met.erase(
        std::remove_if(met.begin(), met.end(), [](const ModalSeen& m) { return m.step == 0; }),
        met.end());
    for (ModalSeen& m : met) {
        if (m.step > 0) --m.step;
    }
    return met;
}

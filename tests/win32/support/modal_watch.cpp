#include "win32/support/modal_watch.h"

#include <algorithm>
#include <chrono>

#include "res/resource.h"

namespace {

// Controls of the platform's boxes.
constexpr int kFileNameField = 0x47C;  // the file choosers' name field
constexpr int kColorRed = 706, kColorGreen = 707, kColorBlue = 708;
constexpr int kMessageBoxText = 0xFFFF;

constexpr DWORD kPollMs = 10;
constexpr DWORD kCancelWaitMs = 1500;

using Clock = std::chrono::steady_clock;

struct Candidates {
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lp) {
    reinterpret_cast<Candidates*>(lp)->windows.push_back(hwnd);
    return TRUE;
}

std::vector<HWND> ThreadWindows(DWORD thread) {
    Candidates c;
    EnumThreadWindows(thread, CollectWindow, reinterpret_cast<LPARAM>(&c));
    return c.windows;
}

bool IsDialogBox(HWND hwnd) {
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    return std::string(cls) == "#32770";
}

bool Contains(const std::vector<HWND>& list, HWND hwnd) {
    return std::find(list.begin(), list.end(), hwnd) != list.end();
}

// A visible, enabled dialog of the thread, not excluded, with the caption
// (any caption when `caption` is null).
HWND FindBox(DWORD thread, const std::string* caption, const std::vector<HWND>& exclude) {
    for (HWND hwnd : ThreadWindows(thread)) {
        if (Contains(exclude, hwnd) || !IsDialogBox(hwnd)) continue;
        if (!IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) continue;
        if (caption && WindowText(hwnd) != *caption) continue;
        return hwnd;
    }
    return nullptr;
}

bool Gone(HWND hwnd) {
    return !IsWindow(hwnd) || !IsWindowVisible(hwnd);
}

bool WaitGone(HWND hwnd, DWORD ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (!Gone(hwnd)) {
        if (Clock::now() > deadline) return false;
        Sleep(kPollMs);
    }
    return true;
}

// Closes a box nobody answered: Cancel, and No for boxes without Cancel.
void ForceClose(HWND box) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (WaitGone(box, kCancelWaitMs)) return;
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    WaitGone(box, kCancelWaitMs);
}

// exclude: the windows that stood before the watch began, taken on the
// test's thread so a box that opens at once is never mistaken for one.
void Watch(ModalWatch* w, DWORD thread, std::vector<HWND> exclude, std::vector<ModalStep> steps) {
    std::vector<HWND> stayingOpen;
    HWND skipOnce = nullptr;
    for (const ModalStep& step : steps) {
        ModalSeen rec;
        rec.caption = step.caption;
        auto deadline = Clock::now() + std::chrono::milliseconds(step.timeoutMs);
        HWND box = nullptr;
        std::vector<HWND> notThese = exclude;
        if (skipOnce) notThese.push_back(skipOnce);
        while (!w->stop && Clock::now() < deadline) {
            box = FindBox(thread, &step.caption, notThese);
            if (box) break;
            Sleep(kPollMs);
        }
        if (!box) {
            w->seen.push_back(rec);
            break;
        }
        // Let the box finish its own set-up before it is driven.
        Sleep(30);
        rec.found = true;
        rec.text = MessageBoxText(box);
        if (step.action) step.action(box);
        skipOnce = nullptr;
        if (step.stayOpen) {
            rec.closed = true;
            skipOnce = box;
            stayingOpen.push_back(box);
        } else {
            rec.closed = WaitGone(box, step.timeoutMs);
            if (!rec.closed) ForceClose(box);
        }
        w->seen.push_back(rec);
    }
    // Guard: nothing else may open until the test ends the watch.
    exclude.insert(exclude.end(), stayingOpen.begin(), stayingOpen.end());
    while (!w->stop) {
        HWND box = FindBox(thread, nullptr, exclude);
        if (!box) {
            Sleep(kPollMs);
            continue;
        }
        ModalSeen rec;
        rec.caption = WindowText(box);
        rec.text = MessageBoxText(box);
        rec.found = true;
        rec.expected = false;
        ForceClose(box);
        rec.closed = Gone(box);
        w->seen.push_back(rec);
        exclude.push_back(box);
    }
}

}  // namespace

ModalWatch::~ModalWatch() {
    stop = true;
    if (thread.joinable()) thread.join();
}

void StartWatch(ModalWatch& w, std::vector<ModalStep> steps) {
    w.stop = false;
    w.seen.clear();
    const DWORD thread = GetCurrentThreadId();
    w.thread = std::thread(Watch, &w, thread, ThreadWindows(thread), std::move(steps));
}

std::vector<ModalSeen> EndWatch(ModalWatch& w) {
    w.stop = true;
    if (w.thread.joinable()) w.thread.join();
    return w.seen;
}

bool AllAnswered(const std::vector<ModalSeen>& seen) {
    return std::all_of(seen.begin(), seen.end(),
                       [](const ModalSeen& s) { return s.found && s.closed && s.expected; });
}

ModalAction PressButton(int id) {
    return [id](HWND box) {
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
    };
}

ModalAction PostClick(int id) {
    return PressButton(id);
}

ModalAction SetItemText(int id, const std::string& text) {
    return [id, text](HWND box) { SetDlgItemTextA(box, id, text.c_str()); };
}

ModalAction Then(std::vector<ModalAction> actions) {
    return [actions](HWND box) {
        for (const ModalAction& a : actions) a(box);
    };
}

ModalAction TypeFileName(const std::string& path) {
    return Then({SetItemText(kFileNameField, path), PressButton(IDOK)});
}

ModalAction PickColor(int red, int green, int blue) {
    return Then({SetItemText(kColorRed, std::to_string(red)),
                 SetItemText(kColorGreen, std::to_string(green)),
                 SetItemText(kColorBlue, std::to_string(blue)), PressButton(IDOK)});
}

ModalAction AnswerInput(const std::string& entry) {
    return Then({SetItemText(IDC_INPUT_EDIT, entry), PressButton(IDOK)});
}

std::string WindowText(HWND hwnd) {
    char text[1024] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

std::string MessageBoxText(HWND box) {
    HWND text = GetDlgItem(box, kMessageBoxText);
    return text ? WindowText(text) : std::string();
}

std::string DosPath(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    std::string dos = "Z:" + path;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
}

bool CursorTo(POINT want) {
    SetCursorPos(want.x, want.y);
    int steady = 0;
    for (int tries = 0; tries < 100 && steady < 3; ++tries) {
        PumpMessages(10);
        POINT now = {};
        steady = GetCursorPos(&now) && now.x == want.x && now.y == want.y ? steady + 1 : 0;
    }
    return steady >= 3;
}

void PumpMessages(DWORD ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    MSG msg;
    while (Clock::now() < deadline) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A quit message left by a destroyed main window would end
            // the next modal box at once.
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    }
}

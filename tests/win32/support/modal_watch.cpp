// The modal box watcher: its thread, its steps and the answers it gives each box.
#include "win32/support/modal_watch.h"

#include <algorithm>
#include <chrono>

#include "res/resource.h"

namespace {

// Controls of the platform's boxes.
constexpr int kFileNameField = 0x47C;  // the file choosers' name field
constexpr int kColorRed = 706, kColorGreen = 707, kColorBlue = 708;
constexpr int kMessageBoxText = 0xFFFF;

// One pause serves three loops: the watcher's scan for boxes, WaitGone, and the longest idle wait
// in PumpMessages.
constexpr DWORD kPollMs = 10;
constexpr DWORD kCancelWaitMs = 1500;
constexpr DWORD kSettleMs = 30;

using Clock = std::chrono::steady_clock;

Clock::time_point After(DWORD ms) {
    return Clock::now() + std::chrono::milliseconds(ms);
}

// TRUE keeps the enumeration going; FALSE would end it after the first window.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> ThreadWindows(DWORD thread) {
    std::vector<HWND> windows;
    EnumThreadWindows(thread, CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool IsDialogBox(HWND hwnd) {
    // A class name too long for the buffer is cut to 15 characters and so cannot equal the six of
    // "#32770"; if the call fails, the buffer stays empty and the answer is false.
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    return std::string(cls) == "#32770";
}

bool Contains(const std::vector<HWND>& list, HWND hwnd) {
    return std::find(list.begin(), list.end(), hwnd) != list.end();
}

// The visible, enabled dialogs of the thread that are not excluded.
std::vector<HWND> OpenBoxes(DWORD thread, const std::vector<HWND>& exclude) {
    std::vector<HWND> boxes;
    for (HWND hwnd : ThreadWindows(thread)) {
        if (Contains(exclude, hwnd) || !IsDialogBox(hwnd)) continue;
        if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) boxes.push_back(hwnd);
    }
    return boxes;
}

// A hidden box counts as gone too, so a wait need not last until the window is destroyed.
bool Gone(HWND hwnd) {
    return !IsWindow(hwnd) || !IsWindowVisible(hwnd);
}

bool WaitGone(HWND hwnd, DWORD ms) {
    auto deadline = After(ms);
    while (!Gone(hwnd)) {
        if (Clock::now() > deadline) return false;
        Sleep(kPollMs);
    }
    return true;
}

// Closes a box nobody answered: Cancel, No for boxes without Cancel, and
// WM_CLOSE for dialogs of our own that have neither.
void ForceClose(HWND box) {
    // Posted, not sent, so the watcher never blocks inside the box's own handling. A box that
    // ignores all three messages costs three waits of 1500 ms, 4.5 seconds in all, and the caller
    // has to check the outcome itself.
    for (int id : {IDCANCEL, IDNO}) {
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        if (WaitGone(box, kCancelWaitMs)) return;
    }
    PostMessageA(box, WM_CLOSE, 0, 0);
    WaitGone(box, kCancelWaitMs);
}

// Answers the index of the first fitting answer, or -1. The caption is compared first, so `fits`
// runs just for boxes that bear it: with two "Question" answers testing for "end of the file" and
// "larger", a box saying "larger" gives 1.
int FittingAnswer(const ModalStep& step, HWND box) {
    const std::string caption = WindowText(box);
    for (size_t i = 0; i < step.anyOf.size(); ++i) {
        const ModalAnswer& a = step.anyOf[i];
        if (a.caption == caption && (!a.fits || a.fits(box))) return static_cast<int>(i);
    }
    return -1;
}

// The state of one watch, moved into the watcher thread. Only `w` points at something the test's
// thread shares.
struct Watcher {
    ModalWatch* w;
    DWORD thread;
    std::vector<HWND> exclude;  // the windows that stood before the watch began
    std::vector<ModalStep> steps;
    size_t next = 0;     // the first step not yet taken or passed over
    bool ended = false;  // a step that must come did not: every box is unexpected now
    // The box a stayOpen answer was just given to. It is still visible, so without this the next
    // scan could hand it to a later step with the same caption before its nested box has opened.
    HWND skipOnce = nullptr;
    std::vector<std::pair<HWND, Clock::time_point>> stayingOpen;  // with the end of their grace
    // Take resets this once it is done with a box, so the time spent on one box is not charged to
    // the next step.
    Clock::time_point waitingSince = Clock::now();
};

// The first step that must come from `next` on; steps.size() when none.
size_t MustCome(const Watcher& wt) {
    // With steps optional, optional, required and `next` at 0 this gives 2; if all three were
    // optional it would give 3, the size.
    size_t i = wt.next;
    while (i < wt.steps.size() && wt.steps[i].optional) ++i;
    return i;
}

// An entry whose time has run out may stay in the list; it just stops counting.
bool InGrace(const Watcher& wt, HWND box) {
    for (const auto& open : wt.stayingOpen) {
        if (open.first == box && Clock::now() < open.second) return true;
    }
    return false;
}

void Take(Watcher& wt, HWND box, size_t index, int answer) {
    const ModalStep& step = wt.steps[index];
    const ModalAnswer& a = step.anyOf[size_t(answer)];
    // Let the box finish its own set-up before it is driven.
    Sleep(kSettleMs);
    // Caption and text are read before the action, which may close the box and leave nothing to
    // read.
    ModalSeen rec;
    rec.caption = WindowText(box);
    rec.text = MessageBoxText(box);
    rec.step = static_cast<int>(index);
    rec.answer = answer;
    rec.found = true;
    if (a.action) a.action(box);
    // Optional steps before `index` are given up here: if `next` was 0 and step 2 took the box,
    // `next` becomes 3 and steps 0 and 1 can no longer match.
    wt.next = index + 1;
    wt.skipOnce = nullptr;
    auto open = std::find_if(wt.stayingOpen.begin(), wt.stayingOpen.end(),
                             [box](const auto& o) { return o.first == box; });
    // A dialog taken a second time loses its old grace, so it has at most one entry, with the
    // newest end.
    if (open != wt.stayingOpen.end()) wt.stayingOpen.erase(open);
    if (a.stayOpen) {
        rec.closed = true;
        wt.skipOnce = box;
        wt.stayingOpen.emplace_back(box, After(step.timeoutMs));
    } else {
        rec.closed = WaitGone(box, step.timeoutMs);
        // `closed` stays false even if the forced close works, so AllAnswered still reports the
        // box that did not go by itself.
        if (!rec.closed) ForceClose(box);
    }
    wt.w->seen.push_back(rec);
    wt.waitingSince = Clock::now();
}

void Unexpected(Watcher& wt, HWND box) {
    ModalSeen rec;
    rec.caption = WindowText(box);
    rec.text = MessageBoxText(box);
    rec.found = true;
    rec.expected = false;
    ForceClose(box);
    rec.closed = Gone(box);
    wt.w->seen.push_back(rec);
    // A box that survived ForceClose would otherwise be met and recorded again on each scan.
    wt.exclude.push_back(box);
}

// Meets one box: takes it for the first step up to the one that must come
// with an answer that fits, else cancels it when no step waits for a box.
// False when the box was left alone.
bool Meet(Watcher& wt, HWND box) {
    const size_t must = MustCome(wt);
    // The search stops at the step that must come. With A optional, B required and C after it, a
    // box for C finds no match while B is pending and is left alone by the test below.
    for (size_t i = wt.next; !wt.ended && i < wt.steps.size() && i <= must; ++i) {
        const int answer = FittingAnswer(wt.steps[i], box);
        if (answer < 0) continue;
        Take(wt, box, i, answer);
        return true;
    }
    if (InGrace(wt, box) || (!wt.ended && must < wt.steps.size())) return false;
    Unexpected(wt, box);
    return true;
}

// A step that must come whose box has not come in its time ends the steps.
void CheckDeadline(Watcher& wt) {
    // Optional steps have no deadline of their own; while they are pending, the time-out that
    // counts is that of the required step behind them.
    const size_t must = MustCome(wt);
    if (wt.ended || must >= wt.steps.size()) return;
    const ModalStep& step = wt.steps[must];
    if (Clock::now() < wt.waitingSince + std::chrono::milliseconds(step.timeoutMs)) return;
    ModalSeen rec;
    rec.caption = step.anyOf.empty() ? std::string() : step.anyOf[0].caption;
    rec.step = static_cast<int>(must);
    wt.w->seen.push_back(rec);
    wt.ended = true;
}

void Watch(Watcher wt) {
    while (!wt.w->stop) {
        // A fresh copy for each scan, so that `skipOnce` is left out for now without joining the
        // lasting exclusions.
        std::vector<HWND> notThese = wt.exclude;
        if (wt.skipOnce) notThese.push_back(wt.skipOnce);
        bool met = false;
        for (HWND box : OpenBoxes(wt.thread, notThese)) {
            // Meeting a box can take seconds and change which windows are open, so the rest of
            // this list is dropped and the scan starts anew.
            if ((met = Meet(wt, box))) break;
        }
        if (met) continue;
        CheckDeadline(wt);
        Sleep(kPollMs);
    }
}

}  // namespace

ModalStep::ModalStep(std::string caption, ModalAction action, bool stayOpen, DWORD timeoutMs)
    : anyOf{{std::move(caption), std::move(action), nullptr, stayOpen}}, timeoutMs(timeoutMs) {}

ModalStep::ModalStep(std::vector<ModalAnswer> answers, bool optional, DWORD timeoutMs)
    : anyOf(std::move(answers)), optional(optional), timeoutMs(timeoutMs) {}

ModalStep AnyOf(std::vector<ModalAnswer> answers) {
    return ModalStep(std::move(answers));
}

std::vector<ModalStep> Optional(std::vector<ModalStep> steps) {
    for (ModalStep& step : steps) step.optional = true;
    return steps;
}

// Destroying a std::thread that is still joinable ends the program, so a test that leaves early
// without EndWatch has its watcher joined here. The watcher also holds a pointer to this object
// and must finish first.
ModalWatch::~ModalWatch() {
    stop = true;
    if (thread.joinable()) thread.join();
}

void StartWatch(ModalWatch& w, std::vector<ModalStep> steps) {
    // A ModalWatch can be used again after EndWatch, but not before: assigning to a thread that is
    // still joinable ends the program.
    w.stop = false;
    w.seen.clear();
    Watcher wt;
    wt.w = &w;
    // Taken here, not on the new thread, which may start only after the
    // command has opened its first box.
    wt.thread = GetCurrentThreadId();
    wt.exclude = ThreadWindows(wt.thread);
    wt.steps = std::move(steps);
    w.thread = std::thread(Watch, std::move(wt));
}

std::vector<ModalSeen> EndWatch(ModalWatch& w) {
    w.stop = true;
    // `seen` has no lock. The join puts the watcher's last write before the copy below, and it
    // waits for a box in progress to be dealt with.
    if (w.thread.joinable()) w.thread.join();
    return w.seen;
}

std::vector<ModalSeen> WatchWhile(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                  std::vector<ModalStep> steps) {
    ModalWatch w;
    StartWatch(w, std::move(steps));
    // Returns once the handler has finished, nested boxes included. A box that the handler merely
    // posts a message for would open after the watch has ended.
    SendMessageA(hwnd, msg, wParam, lParam);
    return EndWatch(w);
}

// An empty list gives true, as when none of the optional steps met a box.
bool AllAnswered(const std::vector<ModalSeen>& seen) {
    return std::all_of(seen.begin(), seen.end(),
                       [](const ModalSeen& s) { return s.found && s.closed && s.expected; });
}

bool Took(const std::vector<ModalSeen>& seen, int index) {
    return std::any_of(seen.begin(), seen.end(),
                       [index](const ModalSeen& s) { return s.found && s.step == index; });
}

std::string Describe(const std::vector<ModalSeen>& seen) {
    std::string out;
    for (const ModalSeen& s : seen) {
        out += "[" + s.caption + "]";
        out += s.expected ? " step " + std::to_string(s.step) : std::string(" unexpected");
        // Answer 0 goes unmentioned, so a line such as "[Question] step 1 answer 1: ..." means the
        // second answer was taken.
        if (s.answer > 0) out += " answer " + std::to_string(s.answer);
        if (!s.found) out += " not found";
        if (s.found && !s.closed) out += " not closed";
        out += ": " + s.text + "\n";
    }
    return out.empty() ? "no boxes\n" : out;
}

bool IsInputBox(HWND box) {
    return GetDlgItem(box, IDC_INPUT_EDIT) != nullptr;
}

BoxTest TextHas(const std::string& part) {
    // `part` is captured by value because the test runs later, on the watcher thread, when the
    // caller's string may be gone.
    return [part](HWND box) { return MessageBoxText(box).find(part) != std::string::npos; };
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
    // Setting the text sends WM_SETTEXT and waits for the box's thread to handle it, so the text
    // is in place before a PressButton that follows in Then is posted.
    return [id, text](HWND box) { SetDlgItemTextA(box, id, text.c_str()); };
}

ModalAction Then(std::vector<ModalAction> actions) {
    return [actions](HWND box) {
        // Each action must be callable: unlike Take, this loop does not pass over an empty one,
        // and calling it would throw.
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
    // Longer text is cut to 1023 characters, which matters when a test compares a whole message.
    char text[1024] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

std::string MessageBoxText(HWND box) {
    HWND text = GetDlgItem(box, kMessageBoxText);
    return text ? WindowText(text) : std::string();
}

std::string DosPath(const std::string& path) {
    // Only a leading slash marks a Unix path; a relative "a/b" comes back with its slash as it is.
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
        // Three right readings in a row are needed, and a wrong one sets the count back to 0. A
        // hundred tries of about 10 ms make the limit roughly a second.
        steady = GetCursorPos(&now) && now.x == want.x && now.y == want.y ? steady + 1 : 0;
    }
    return steady >= 3;
}

void ClickAt(POINT at) {
    CursorTo(at);
    // The events carry no position, so the click lands where the cursor is; that is why CursorTo
    // runs first.
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, press, sizeof(INPUT));
}

ModalAction MoveAside() {
    return [](HWND box) {
        RECT where;
        GetWindowRect(box, &where);
        // On a 1920 by 1080 screen a box of 400 by 300 goes to 1520, 780. The zero sizes are
        // ignored because of SWP_NOSIZE.
        SetWindowPos(box, nullptr, GetSystemMetrics(SM_CXSCREEN) - (where.right - where.left),
                     GetSystemMetrics(SM_CYSCREEN) - (where.bottom - where.top), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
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
        // Wakes early when input arrives, so new messages are handled promptly without a busy
        // loop.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    }
}

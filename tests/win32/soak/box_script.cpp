/*
 * Answers the boxes one thread opens from a second thread, which polls for visible, enabled
 * dialogs. StartScript notes the calling thread and the windows it already has, Respond then
 * matches each new box to an answer and records it, and EndScript stops and joins the thread. The
 * list of boxes met has no lock, so read it only after that join.
 */
#include "win32/soak/box_script.h"

#include <algorithm>
#include <chrono>

#include "res/resource.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr DWORD kPollMs = 10;
constexpr DWORD kGoneMs = 10000;

BOOL CALLBACK Collect(HWND hwnd, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> ThreadWindows(DWORD thread) {
    std::vector<HWND> windows;
    EnumThreadWindows(thread, Collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool Contains(const std::vector<HWND>& list, HWND hwnd) {
    return std::find(list.begin(), list.end(), hwnd) != list.end();
}

HWND FindAnyBox(DWORD thread, const std::vector<HWND>& exclude) {
    for (HWND hwnd : ThreadWindows(thread)) {
        if (Contains(exclude, hwnd)) continue;
        char cls[16] = {};
        GetClassNameA(hwnd, cls, sizeof cls);
        if (std::string(cls) != "#32770") continue;
        // A dialog is disabled while a modal box it owns is open, so this check leads the search
        // to the nested box.
        if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) return hwnd;
    }
    return nullptr;
}

bool WaitGone(HWND hwnd, DWORD ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (IsWindow(hwnd) && IsWindowVisible(hwnd)) {
        if (Clock::now() > deadline) return false;
        Sleep(kPollMs);
    }
    return true;
}

// Posts rather than sends, so a busy box cannot block this thread. No comes second for Yes/No
// boxes, which have no Cancel button. Callers must check for themselves whether the box went away.
void ForceClose(HWND box) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (WaitGone(box, 1500)) return;
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    if (WaitGone(box, 1500)) return;
    // Dialogs of our own that have no Cancel button close only this way.
    PostMessageA(box, WM_CLOSE, 0, 0);
    WaitGone(box, 1500);
}

// Searches from index `from` on only. With answers Refused, Question, Refused and from = 2, a
// Question box gets -1 although index 1 has its caption.
int FittingAnswer(const std::vector<BoxAnswer>& answers, size_t from, HWND box) {
    const std::string caption = WindowText(box);
    for (size_t i = from; i < answers.size(); ++i) {
        if (answers[i].caption != caption) continue;
        if (answers[i].fits && !answers[i].fits(box)) continue;
        return static_cast<int>(i);
    }
    return -1;
}

void Respond(BoxScript* s, DWORD thread, std::vector<HWND> exclude,
             std::vector<BoxAnswer> answers) {
    // The stay-open dialog answered last. It is hidden from the search until another answer is
    // taken, or it would be matched again at once.
    HWND skipOnce = nullptr;
    size_t next = 0;
    while (!s->stop) {
        std::vector<HWND> notThese = exclude;
        if (skipOnce) notThese.push_back(skipOnce);
        HWND box = FindAnyBox(thread, notThese);
        if (!box) {
            Sleep(kPollMs);
            continue;
        }
        // Let the box finish its own set-up before it is driven.
        Sleep(30);
        BoxMet rec;
        rec.caption = WindowText(box);
        rec.text = MessageBoxText(box);
        rec.answer = FittingAnswer(answers, next, box);
        // An unexpected box uses up no answer: next and skipOnce stay as they were.
        if (rec.answer < 0) {
            ForceClose(box);
            rec.closed = !IsWindow(box) || !IsWindowVisible(box);
            s->met.push_back(rec);
            continue;
        }
        const BoxAnswer& a = answers[rec.answer];
        next = rec.answer + 1;
        skipOnce = nullptr;
        if (a.action) a.action(box);
        if (a.stayOpen) {
            // Counts as closed although it is still up, so that AllExpected accepts it.
            rec.closed = true;
            skipOnce = box;
        } else {
            // A forced close afterwards leaves closed false, so AllExpected still reports that the
            // answer failed to close the box.
            rec.closed = WaitGone(box, kGoneMs);
            if (!rec.closed) ForceClose(box);
        }
        s->met.push_back(rec);
    }
}

}  // namespace

// Destroying a std::thread that is still joinable ends the program, so a script left without
// EndScript is stopped and joined here.
BoxScript::~BoxScript() {
    stop = true;
    if (thread.joinable()) thread.join();
}

// Call it on the thread that will open the boxes. To reuse a script, call EndScript first, since
// assigning over a running std::thread ends the program.
void StartScript(BoxScript& s, std::vector<BoxAnswer> answers) {
    s.stop = false;
    s.met.clear();
    // Taken here, not on the new thread, which may start only after the
    // command has opened its first box.
    const DWORD thread = GetCurrentThreadId();
    s.thread = std::thread(Respond, &s, thread, ThreadWindows(thread), std::move(answers));
}

std::vector<BoxMet> EndScript(BoxScript& s) {
    s.stop = true;
    if (s.thread.joinable()) s.thread.join();
    return s.met;
}

// The window must belong to the calling thread, because only that thread's boxes are watched.
std::vector<BoxMet> RunScripted(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                std::vector<BoxAnswer> answers) {
    BoxScript script;
    StartScript(script, std::move(answers));
    SendMessageA(hwnd, msg, wParam, lParam);
    return EndScript(script);
}

bool IsInputBox(HWND box) {
    return GetDlgItem(box, IDC_INPUT_EDIT) != nullptr;
}

// Captures a copy of part, because the test runs later, on the script's thread.
std::function<bool(HWND)> TextHas(const std::string& part) {
    return [part](HWND box) { return MessageBoxText(box).find(part) != std::string::npos; };
}

// An empty list gives true, so a command that opened no box passes.
bool AllExpected(const std::vector<BoxMet>& met) {
    return std::all_of(met.begin(), met.end(),
                       [](const BoxMet& m) { return m.answer >= 0 && m.closed; });
}

bool Took(const std::vector<BoxMet>& met, int index) {
    return std::any_of(met.begin(), met.end(),
                       [index](const BoxMet& m) { return m.answer == index; });
}

std::string Describe(const std::vector<BoxMet>& met) {
    std::string out;
    for (const BoxMet& m : met) {
        out += "[" + m.caption + "] answer " + std::to_string(m.answer) +
               (m.closed ? "" : " (stayed open)") + ": " + m.text + "\n";
    }
    return out.empty() ? "no boxes\n" : out;
}

// Answering modal boxes from a Win32 test.
#pragma once
// A command that opens a modal box (file chooser, input box, message box,
// colour chooser, a dialog of our own) runs the box's nested message loop on
// the test's thread, so the test cannot answer it itself. A ModalWatch runs
// a watcher thread that polls the test thread's top-level windows for the
// boxes a test expects, one step after another, and answers each:
//
//     ModalWatch w;
//     StartWatch(w, {{"Load a Quillox Rom", TypeFileName(DosPath(rom))},
//                    {"Quillox Art Editor", PressButton(IDYES)}});
//     SendMessageA(hMain, WM_COMMAND, IDM_OPEN, 0);  // returns when answered
//     std::vector<ModalSeen> seen = EndWatch(w);
//     ASSERT_TRUE(AllAnswered(seen));
//     EXPECT_EQ(seen[1].text, "...");
//
// A command whose boxes are not all known in advance lists each box it may
// open, in order, as an optional step; a box with more than one possible
// answer is one step with any of them:
//
//     std::vector<ModalSeen> seen = WatchWhile(hMain, WM_COMMAND, IDC_SAVE_ART, 0,
//         Optional({{"Quillox Art Editor", PressButton(IDOK), TextHas("not saved")},
//                   AnyOf({{"Question", PressButton(IDYES), TextHas("end of the file")},
//                          {"Question", PressButton(IDNO), TextHas("larger")}})}));
//     if (Took(seen, 0)) ...  // the save was refused
//
// Rules of the watch:
// - Start it after the windows the test itself owns (the main window) exist:
//   windows open at StartWatch are never taken for a box.
// - A box is a visible, enabled dialog (class #32770); an owner disabled by
//   a nested box is skipped, so the innermost box is the one found. An
//   answer fits a box with exactly its caption for which its `fits`, if
//   any, says true. A step may offer any of several answers; the box takes
//   the first that fits.
// - Steps are taken in order. A box that fits no step up to the next step
//   that must come is left alone while that step waits (it is cancelled as
//   unexpected when the step's time-out ends the watch). An optional step's
//   box may not come at all: a box that fits a later step passes over it,
//   so a command whose boxes are not all known in advance (a save that may
//   be refused or go on to its questions) lists them all as optional, in
//   the order they may come. A box that fits no step while no step must
//   come is unexpected and cancelled at once, so a run never hangs on it.
// - The action runs on the watcher thread. Use SendMessage only for messages
//   that return at once (WM_SETTEXT, BM_SETCHECK); use PostMessage for
//   anything that opens a further box, since a SendMessage would wait for
//   that nested box to close.
// - After the action the watcher waits until the box is gone, unless the
//   answer says stayOpen (a dialog that stays up while nested boxes come and
//   go; it is passed over until another box has been taken, so a later step
//   can match it again once its nested box is done). A dialog that stays
//   open is not taken for an unexpected box within its step's time-out.
// - Time-outs keep a test from hanging: a box of a step that must come that
//   does not appear within the step's time-out (counted from the box before
//   it) ends the steps (recorded with found = false); a box that does not go
//   away gets IDCANCEL, then IDNO, then WM_CLOSE posted. After the last step
//   or that time-out, any further box that appears until EndWatch is
//   recorded as unexpected and closed the same way.
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

using ModalAction = std::function<void(HWND box)>;
using BoxTest = std::function<bool(HWND box)>;

constexpr DWORD kStepTimeoutMs = 10000;

struct ModalAnswer {
    std::string caption;
    ModalAction action;
    BoxTest fits = nullptr;  // tells boxes with the same caption apart
    bool stayOpen = false;
};

struct ModalStep {
    std::vector<ModalAnswer> anyOf;
    bool optional = false;
    DWORD timeoutMs = kStepTimeoutMs;

    // A step with one answer.
    ModalStep(std::string caption, ModalAction action = nullptr, bool stayOpen = false,
              DWORD timeoutMs = kStepTimeoutMs);
    // A step with one answer for the box with the caption that `fits`. A
    // template so that a function's name is taken for `fits`, never for a
    // stayOpen flag.
    template <typename Fits, typename = std::enable_if_t<std::is_invocable_r_v<bool, Fits, HWND>>>
    ModalStep(std::string caption, ModalAction action, Fits fits, bool stayOpen = false)
        : ModalStep(std::vector<ModalAnswer>{ModalAnswer{std::move(caption), std::move(action),
                                                         BoxTest(std::move(fits)), stayOpen}}) {}
    // A step whose box takes the first of the answers that fits.
    ModalStep(std::vector<ModalAnswer> answers, bool optional = false,
              DWORD timeoutMs = kStepTimeoutMs);
};

// A step that must come, answered by whichever of the answers fits its box.
ModalStep AnyOf(std::vector<ModalAnswer> answers);
// The steps, each of them optional.
std::vector<ModalStep> Optional(std::vector<ModalStep> steps);

// What the watcher met: one record per box met, and one for a step that
// must come whose box did not. `text` is a message box's text (empty for
// other boxes).
struct ModalSeen {
    std::string caption;
    std::string text;
    int step = -1;         // the step the box was taken for; -1 for a box no step asked for
    int answer = -1;       // which of that step's answers it took
    bool found = false;    // the step's box appeared in time
    bool closed = false;   // it went away after the action (or stayOpen)
    bool expected = true;  // false for a box no step asked for
};

struct ModalWatch {
    std::thread thread;
    std::atomic<bool> stop{false};
    std::vector<ModalSeen> seen;
    ~ModalWatch();
};

// Starts watching the calling thread's windows for `steps`.
void StartWatch(ModalWatch& w, std::vector<ModalStep> steps);
// Stops the watcher and answers what it met.
std::vector<ModalSeen> EndWatch(ModalWatch& w);
// Sends the message while a watch answers the boxes it opens.
std::vector<ModalSeen> WatchWhile(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                  std::vector<ModalStep> steps);
// True when every step's box was found and closed and no unexpected box came.
bool AllAnswered(const std::vector<ModalSeen>& seen);
// Whether a box was taken for step `index`.
bool Took(const std::vector<ModalSeen>& seen, int index);
// The boxes met, one line each, for failure messages.
std::string Describe(const std::vector<ModalSeen>& seen);

// Tests of a box: the input box; a message box whose text holds `part`.
bool IsInputBox(HWND box);
BoxTest TextHas(const std::string& part);

// Actions.
// Clicks button `id` of a message box (IDOK, IDYES, IDNO, IDCANCEL, ...).
ModalAction PressButton(int id);
// Types `path` (a DOS path, see DosPath) into a file chooser and accepts it.
ModalAction TypeFileName(const std::string& path);
// Sets Red, Green and Blue of a colour chooser and accepts it.
ModalAction PickColor(int red, int green, int blue);
// Types `entry` into the input box (dialog IDD_INPUT) and presses OK.
ModalAction AnswerInput(const std::string& entry);
// Sets the text of control `id` of the box.
ModalAction SetItemText(int id, const std::string& text);
// Posts a click of button `id` (also for buttons that open further boxes).
ModalAction PostClick(int id);
// Runs several actions in order.
ModalAction Then(std::vector<ModalAction> actions);
// Moves the box to the bottom-right corner of the screen, off the window
// under it, so a click meant for that window does not land on the box.
ModalAction MoveAside();

// Queries usable inside actions.
std::string WindowText(HWND hwnd);
// A message box's text.
std::string MessageBoxText(HWND box);

// Other helpers for Win32 tests.
// The DOS path Wine shows for a Unix path ("/tmp/a.bin" -> "Z:\tmp\a.bin");
// a path that already is a DOS path comes back unchanged.
std::string DosPath(const std::string& path);
// Handles the messages waiting for the calling thread (posted commands,
// paints) for about `ms` milliseconds. A quit message (left behind by a
// destroyed main window) is dropped: it would end the next modal box.
void PumpMessages(DWORD ms = 50);
// Moves the cursor to the screen point and waits until the display reports
// it there (until then the old position can still be read); false when it
// never arrived.
bool CursorTo(POINT want);
// A click of the left button as the mouse sends it, at the screen point:
// it goes to whatever window is there, enabled or not, as a user's would.
void ClickAt(POINT at);

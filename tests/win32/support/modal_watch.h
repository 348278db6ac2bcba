#pragma once
// Answering modal boxes from a Win32 test.
//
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
// Rules of the watch:
// - Start it after the windows the test itself owns (the main window) exist:
//   windows open at StartWatch are never taken for a box.
// - A step matches a visible, enabled dialog (class #32770) with exactly the
//   step's caption. An owner disabled by a nested box is skipped, so the
//   innermost box is the one found.
// - The action runs on the watcher thread. Use SendMessage only for messages
//   that return at once (WM_SETTEXT, BM_SETCHECK); use PostMessage for
//   anything that opens a further box, since a SendMessage would wait for
//   that nested box to close.
// - After the action the watcher waits until the box is gone, unless the
//   step says stayOpen (a dialog that stays up while nested boxes come and
//   go; a later step can match it again, though not the step right after
//   it, which waits for the nested box).
// - Time-outs keep a test from hanging: a box that does not appear within
//   the step's time-out ends the watch (recorded with found = false); a box
//   that does not go away gets IDCANCEL, then IDNO, posted. After the last
//   step, any further box that appears until EndWatch is recorded as
//   unexpected and cancelled the same way.
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using ModalAction = std::function<void(HWND box)>;

struct ModalStep {
    std::string caption;
    ModalAction action;
    bool stayOpen = false;
    DWORD timeoutMs = 10000;
};

// What the watcher met: one record per step reached, then one per
// unexpected box. `text` is a message box's text (empty for other boxes).
struct ModalSeen {
    std::string caption;
    std::string text;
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
// True when every step's box was found and closed and no unexpected box came.
bool AllAnswered(const std::vector<ModalSeen>& seen);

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

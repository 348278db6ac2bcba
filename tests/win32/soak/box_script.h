#pragma once
// Answering the boxes of a command whose boxes are not all known in advance.
//
// A random editing run cannot tell beforehand whether a save is refused
// (an error box) or goes on to its questions. A BoxScript lists the boxes a
// command may open, in the order they may come, each with its answer; every
// box that appears takes the first answer from the next unused one on that
// fits it, so the answers passed over are boxes that did not come. A box
// that no answer fits is recorded as unexpected and cancelled, so a run can
// never hang on a box.
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "win32/support/modal_watch.h"

struct BoxAnswer {
    std::string caption;
    ModalAction action;
    // Tells boxes with the same caption apart; empty: any box with it fits.
    std::function<bool(HWND box)> fits = nullptr;
    // A dialog that stays up while nested boxes come and go.
    bool stayOpen = false;
};

struct BoxMet {
    std::string caption;
    std::string text;  // a message box's text
    int answer = -1;   // index of the answer taken; -1: unexpected
    bool closed = false;
};

struct BoxScript {
    std::thread thread;
    std::atomic<bool> stop{false};
    std::vector<BoxMet> met;
    ~BoxScript();
};

void StartScript(BoxScript& s, std::vector<BoxAnswer> answers);
std::vector<BoxMet> EndScript(BoxScript& s);

// Sends the message and answers the boxes it opens.
std::vector<BoxMet> RunScripted(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                std::vector<BoxAnswer> answers);

// Fits: the input box; a message box whose text holds `part`.
bool IsInputBox(HWND box);
std::function<bool(HWND)> TextHas(const std::string& part);

// True when every box met took an answer and went away.
bool AllExpected(const std::vector<BoxMet>& met);
// Whether answer `index` was taken.
bool Took(const std::vector<BoxMet>& met, int index);
// The boxes met, one line each, for failure messages.
std::string Describe(const std::vector<BoxMet>& met);

// The listener that puts every program-wide variable back after each test.
#pragma once
// Every program-wide variable goes back after each test to what it held
// before, so no test sees what another left behind. The kit's test main
// installs the listener; the core's variables are always kept, other
// layers add theirs.
#include <functional>

// Copies a part of the program's state and answers how to put it back.
using StateSaver = std::function<std::function<void()>()>;

// Keeps one more part around each test; answers true so that a file can
// register its part from a static initialiser.
bool KeepAroundEachTest(StateSaver saver);

void InstallProgramStateListener();

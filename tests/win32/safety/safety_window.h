// The fixture of the Win32 safety tests: the main window over a copy of the fixture ROM.
#pragma once
// The main window over the fault tests' fixture ROM, opened through File >
// Open, for the tests of what the window may write to the ROM and when.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "win32/faults/fault_window.h"

class SafetyTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens a fresh copy of the fixture named name in dir; it becomes rom.
    void OpenFresh(const char* name);
    // The boxes a frame save opens, answered: the end-of-file question gets
    // Yes or No, a typed position its entry, any further question `confirm`.
    std::vector<ModalSeen> SaveAtEnd(int confirm = IDNO);
    std::vector<ModalSeen> SaveAt(const std::string& entry, int confirm = IDNO);

    std::string dir, rom;
    Bytes before;  // the ROM as opened
    HWND hMain = nullptr;
};

// The steps that answer every other box a command may open after its own:
// the backup's question (No), the editor's error boxes (OK).
std::vector<ModalStep> WithErrorBoxes(std::vector<ModalStep> steps);

// Runs a program of the host system (the file is changed from outside Wine,
// as another program would change it) and waits for it; true when it ran
// and exited with 0.
bool RunOnHost(const std::vector<std::string>& argv);
// The host's path of a DOS path.
std::string HostPath(const std::string& dosPath);

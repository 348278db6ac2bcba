// The fixture of the Win32 fault tests: a main window, a folder, and nothing left armed.
#pragma once
// A fault test's main window and a folder for the ROMs and files it writes;
// after each test no fault stays armed and no ROM stays open.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/main.h"
#include "support/files.h"
#include "win32/faults/fault_window.h"
#include "win32/faults/msvcrt_faults.h"

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempDir("faults");
        ASSERT_FALSE(dir.empty());
        hMain = CreateMain();
        ASSERT_NE(hMain, nullptr);
    }
    void TearDown() override {
        DisarmFaults();
        if (hMain && IsWindow(hMain)) CloseMain(hMain, IDNO);
        // The editor keeps the last ROM open until the program ends.
        if (ROM) std::fclose(ROM);
        ROM = nullptr;
        rom_open = false;
        if (!dir.empty()) RemoveTree(dir);
    }
    // A fresh copy of the fixture in dir.
    std::string Fresh() {
        return WriteFixture(dir, ("rom" + std::to_string(++files) + ".bin").c_str());
    }

    std::string dir;
    HWND hMain = nullptr;
    int files = 0;
};

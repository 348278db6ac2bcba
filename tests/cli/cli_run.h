// One run of quillox-art inside the test process: its output and exit code.
#pragma once
#include <string>
#include <vector>

#include "support/files.h"

// One run of quillox-art inside the test process: what it printed and the
// exit code.
struct CliRun {
    int code = -1;
    std::string out;
    std::string err;
};

CliRun RunCli(const std::vector<std::string>& args, bool errIsTerminal = false);

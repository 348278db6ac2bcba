#pragma once
#include <string>
#include <vector>

// One run of quillox-art inside the test process: what it printed and the
// exit code.
struct CliRun {
    int code = -1;
    std::string out;
    std::string err;
};

CliRun RunCli(const std::vector<std::string>& args, bool errIsTerminal = false);

// A fresh empty folder under the system's temporary folder, removed again
// when the record goes out of scope.
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// The quillox-art tool's entry point, its streams and its exit codes.
#pragma once
#include <ostream>
#include <string>
#include <vector>

// quillox-art: the ROM's art from the command line. One program, one
// function per subcommand; text for people on stdout, problems on stderr,
// each naming the file and the cause.

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitProblems = 1;  // the command ran and found problems
constexpr int kExitFailure = 2;   // bad usage, or the command could not do its work

struct CliIo {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal;  // progress lines only go to a terminal
};

// Runs the tool on its arguments (without the program name) and answers the
// exit code.
int RunQuilloxArt(const std::vector<std::string>& args, CliIo& io);

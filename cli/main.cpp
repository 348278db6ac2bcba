// The quillox-art program: runs the tool on its arguments and tells when stdout fails.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

#ifdef _WIN32
#include <io.h>
#define QUILLOX_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define QUILLOX_ISATTY(fd) isatty(fd)
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CliIo io{std::cout, std::cerr, QUILLOX_ISATTY(2) != 0};
    int code = RunQuilloxArt(args, io);
    // Buffered output may fail only when flushed, as on a full disk, so the flush must precede the
    // test.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "quillox-art: standard output: the output could not be written\n";
        return kExitFailure;
    }
    return code;
}

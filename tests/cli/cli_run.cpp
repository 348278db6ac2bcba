#include "cli_run.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <sstream>

#include "cli/cli.h"

CliRun RunCli(const std::vector<std::string>& args, bool errIsTerminal) {
    std::ostringstream out, err;
    CliIo io{out, err, errIsTerminal};
    CliRun run;
    run.code = RunQuilloxArt(args, io);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    static const unsigned run = std::random_device{}();
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("quillox-cli-" + std::to_string(run) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    path = dir.string();
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

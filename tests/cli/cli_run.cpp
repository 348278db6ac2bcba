// Running quillox-art inside the test process with string streams.
#include "cli_run.h"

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

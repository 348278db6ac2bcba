// The subcommands of the tool, what each one declares, and the shared problem messages.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/cli.h"
#include "rom/misc_funcs.h"

// One subcommand: its words, its help and the function that runs it once
// its command line has been parsed and its word count checked.
struct Command {
    const char* name;
    const char* usage;    // e.g. "info ROM"
    const char* summary;  // one line for the list of commands
    const char* help;     // what it does, its options and exit codes
    std::vector<OptionSpec> options;
    size_t minWords;
    size_t maxWords;
    int (*run)(const Args& args, CliIo& io);
};

extern const Command kInfoCommand;
extern const Command kListCommand;
extern const Command kChecksumCommand;
extern const Command kVerifyCommand;
extern const Command kExportCommand;
extern const Command kImportCommand;
extern const Command kPaletteCommand;
extern const Command kPatchCommand;
extern const Command kApplyCommand;

// "quillox-art: <file>: <cause>" on stderr; answers kExitFailure.
int FailOn(CliIo& io, const std::string& file, const std::string& cause);
// "quillox-art <command>: <problem>" and the command's usage line on
// stderr; answers kExitFailure.
int BadUsage(CliIo& io, const Command& command, const std::string& problem);

// The value of a numeric option within lo..hi; false (with problem set)
// when it is not a number or out of range. fallback when it is not given.
bool NumberOption(const Args& args, const char* name, int64_t lo, int64_t hi, int64_t fallback,
                  int64_t& value, std::string& problem);

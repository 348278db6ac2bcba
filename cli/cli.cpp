// The quillox-art tool's dispatch: the list of commands, the help, usage problems, exit codes.
#include "cli/cli.h"

#include <cstdio>

#include "cli/command.h"
#include "quillox_version.h"

namespace {

// Routes a command line to one entry of this table, whose order is also the order of the help
// listing. The first word is tried as a global option or "help", then looked up as a command; its
// remaining words are parsed against that command's own options and counted before its run
// function gets them. Output that was asked for goes to io.out, complaints to io.err, and the
// returned value is the exit code.
const Command* const kCommands[] = {
    &kInfoCommand,   &kListCommand,    &kChecksumCommand, &kVerifyCommand, &kExportCommand,
    &kImportCommand, &kPaletteCommand, &kPatchCommand,    &kApplyCommand,
};

const char kOverview[] =
    "Numbers are decimal, or hexadecimal with 0x. Exit status: 0 success, 1 problems\n"
    "found (verify, checksum), 2 bad usage or a failure; errors go to stderr.\n"
    "'quillox-art COMMAND --help' describes a command; 'quillox-art --version' names\n"
    "the version.\n";

const Command* FindCommand(const std::string& name) {
    for (const Command* c : kCommands) {
        if (name == c->name) return c;
    }
    return nullptr;
}

void PrintOverview(std::ostream& to) {
    to << "usage: quillox-art COMMAND [ARGS]\n\nThe art of a Quillox ROM image from the command "
          "line.\n\nCommands:\n";
    for (const Command* c : kCommands) {
        // A long usage line gets its summary on the next line.
        const std::string usage = c->usage;
        // Both forms start the summary at column 36, counting the two leading spaces: a
        // 33-character usage gets one space, one of 34 wraps.
        const std::string gap =
            usage.size() < 34 ? std::string(34 - usage.size(), ' ') : "\n" + std::string(36, ' ');
        to << "  " << usage << gap << c->summary << "\n";
    }
    to << "\n" << kOverview;
}

void PrintHelp(const Command& c, std::ostream& to) {
    to << "usage: quillox-art " << c.usage << "\n\n" << c.help;
}

int RunCommand(const Command& c, const std::vector<std::string>& words, CliIo& io) {
    Args args;
    std::string problem = ParseArgs(words, c.options, args);
    if (!problem.empty()) return BadUsage(io, c, problem);
    // Help comes before the word counts, so a command that needs arguments can be asked for help
    // without them; an option problem still wins over it.
    if (args.help) {
        PrintHelp(c, io.out);
        return kExitOk;
    }
    if (args.positional.size() < c.minWords) return BadUsage(io, c, "too few arguments");
    if (args.positional.size() > c.maxWords) {
        // The index is in range because size exceeds maxWords; it names the first surplus word.
        return BadUsage(io, c, "unexpected argument " + args.positional[c.maxWords]);
    }
    return c.run(args, io);
}

}  // namespace

int FailOn(CliIo& io, const std::string& file, const std::string& cause) {
    io.err << "quillox-art: " << file << ": " << cause << "\n";
    return kExitFailure;
}

// Returns the same exit code as FailOn, so callers can return the result directly.
int BadUsage(CliIo& io, const Command& command, const std::string& problem) {
    io.err << "quillox-art " << command.name << ": " << problem << "\nusage: quillox-art "
           << command.usage << "\n";
    return kExitFailure;
}

// The bounds are inclusive and apply only to a number that was given: the fallback is returned
// unchecked. After a range failure value holds the rejected number, so use it only when the result
// is true.
bool NumberOption(const Args& args, const char* name, int64_t lo, int64_t hi, int64_t fallback,
                  int64_t& value, std::string& problem) {
    value = fallback;
    if (!args.Has(name)) return true;
    if (!ParseNumber(args.Value(name), value)) {
        problem = "--" + std::string(name) + " takes a number (decimal, or hexadecimal with 0x)";
        return false;
    }
    if (value < lo || value > hi) {
        problem = "--" + std::string(name) + " lies outside " + std::to_string(lo) + ".." +
                  std::to_string(hi);
        return false;
    }
    return true;
}

int RunQuilloxArt(const std::vector<std::string>& args, CliIo& io) {
    // With no words the overview is an error, unlike the same text asked for by "--help"; this
    // return also makes args[0] below valid.
    if (args.empty()) {
        PrintOverview(io.err);
        return kExitFailure;
    }
    const std::string& first = args[0];
    if (first == "--help" || first == "-h") {
        PrintOverview(io.out);
        return kExitOk;
    }
    if (first == "--version") {
        io.out << "quillox-art " << QUILLOX_VERSION << "\n";
        return kExitOk;
    }
    if (first == "help") {
        if (args.size() == 1) {
            PrintOverview(io.out);
            return kExitOk;
        }
        const Command* c = FindCommand(args[1]);
        if (c == nullptr) {
            io.err << "quillox-art: no command " << args[1] << "\n";
            return kExitFailure;
        }
        PrintHelp(*c, io.out);
        return kExitOk;
    }
    const Command* c = FindCommand(first);
    if (c == nullptr) {
        io.err << "quillox-art: no command " << first << "; 'quillox-art --help' lists them\n";
        return kExitFailure;
    }
    // Drops the command's name, so positional counts and indexes start at its first argument.
    return RunCommand(*c, std::vector<std::string>(args.begin() + 1, args.end()), io);
}

// The verify command: the checks of the ROM's tables and frames, one problem a line.
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/rom_access.h"
#include "edit/rom_verify.h"

namespace {

// VerifyRom takes no argument: it works on the ROM that Open left open for the whole process. rom
// must therefore live until the check has returned, since its destructor closes that file.
int RunVerify(const Args& args, CliIo& io) {
    CommandRom rom(args.positional[0]);
    if (!rom.Open(io)) return kExitFailure;
    std::vector<std::string> problems = VerifyRom();
    for (const std::string& p : problems) io.out << rom.path() << ": " << p << "\n";
    if (problems.empty()) {
        io.out << rom.path() << ": no problems found\n";
        return kExitOk;
    }
    io.out << rom.path() << ": " << problems.size()
           << (problems.size() == 1 ? " problem" : " problems") << " found\n";
    // Kept apart from the kExitFailure of a ROM that cannot be opened, so a script can tell the
    // two cases by the exit status.
    return kExitProblems;
}

}  // namespace

// No options and a word count of 1 to 1: this is why RunVerify may read positional[0] unchecked.
const Command kVerifyCommand = {
    "verify",
    "verify ROM",
    "check the tables and frames; exit 1 on a problem",
    "Checks that every pointer table lies within the file, that every listed\n"
    "frame reads through its end mark within the file and within 500 spans,\n"
    "that no two frames' stored bytes overlap (one frame listed by several\n"
    "entries is fine) and that no frame overlaps the header, a pointer table or\n"
    "a palette. Prints each problem, then how many were found.\n\n"
    "Exit status: 0 no problem, 1 problems found, 2 the ROM cannot be opened.\n",
    {},
    1,
    1,
    RunVerify,
};

// The test programs' main: GoogleTest, the test's own arguments and the state listener.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/program_state.h"
#include "support/test_args.h"

namespace {
std::vector<std::string> testArgs;
}

const char* TestArg(const char* name) {
    const size_t length = std::strlen(name);
    for (const std::string& arg : testArgs) {
        if (arg.compare(0, 2, "--") == 0 && arg.compare(2, length, name) == 0 &&
            arg.size() > 2 + length && arg[2 + length] == '=') {
            // For --rom=a and the name rom the value starts at 3 + 3 = 6; the pointer reaches into
            // testArgs, which must stay unchanged.
            return arg.c_str() + 3 + length;
        }
    }
    return nullptr;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest has taken its own flags out; the rest belong to the tests.
    testArgs.assign(argv + 1, argv + argc);
    InstallProgramStateListener();
    return RUN_ALL_TESTS();
}

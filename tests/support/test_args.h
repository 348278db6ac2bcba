// The test executable's own command-line arguments.
#pragma once

// The value of "--name=value" on the test executable's command line (after
// GoogleTest's own flags), or nullptr when it is not there.
const char* TestArg(const char* name);

// A subcommand's command line: the options it knows, the parsed words, and numbers.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What a subcommand takes from its command line: positional words and
// "--name value" (or "--name=value") options, "--name" alone for switches.

struct OptionSpec {
    const char* name;  // without the leading "--"
    bool takesValue;
};

struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;  // switches hold ""
    bool help = false;                           // "--help" or "-h"

    bool Has(const char* name) const { return options.count(name) != 0; }
    const std::string& Value(const char* name) const { return options.at(name); }
};

// Empty when args fit the options; otherwise what is wrong, for a usage
// message. "--" ends the options: every word behind it is positional.
std::string ParseArgs(const std::vector<std::string>& words, const std::vector<OptionSpec>& known,
                      Args& args);

// A number in decimal or, with "0x" or "0X", in hexadecimal; false for
// anything else, signs and numbers beyond 64 bits included.
bool ParseNumber(const std::string& text, int64_t& value);

// Parsing a subcommand's words and options, and the numbers given on the command line.
#include "cli/args.h"

#include <cctype>

namespace {

// Sorts a subcommand's words into positionals and options in one left-to-right pass, checking each
// option name against the caller's table, and separately reads numbers digit by digit. Problems
// come back as text or false, and whatever was parsed before a problem stays in args.
const OptionSpec* Find(const std::vector<OptionSpec>& known, const std::string& name) {
    for (const OptionSpec& o : known) {
        if (name == o.name) return &o;
    }
    return nullptr;
}

// A digit too large for the base gives -1 just as a non-digit does: 'a' is 10, which base 10
// refuses.
int DigitValue(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d < base ? d : -1;
}

}  // namespace

std::string ParseArgs(const std::vector<std::string>& words, const std::vector<OptionSpec>& known,
                      Args& args) {
    for (size_t i = 0; i < words.size(); i++) {
        const std::string& w = words[i];
        if (w == "--") {
            args.positional.insert(args.positional.end(), words.begin() + i + 1, words.end());
            return "";
        }
        if (w == "--help" || w == "-h") {
            args.help = true;
            continue;
        }
        // An empty word and a lone "-" are positional.
        if (w.size() < 2 || w[0] != '-') {
            args.positional.push_back(w);
            continue;
        }
        if (w.compare(0, 2, "--") != 0) return "unknown option " + w;
        size_t eq = w.find('=');
        std::string name = w.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const OptionSpec* option = Find(known, name);
        if (option == nullptr) return "unknown option --" + name;
        if (args.options.count(name) != 0) return "--" + name + " is given twice";
        if (!option->takesValue) {
            if (eq != std::string::npos) return "--" + name + " takes no value";
            args.options[name] = "";
            continue;
        }
        if (eq != std::string::npos) {
            args.options[name] = w.substr(eq + 1);
            continue;
        }
        // The next word is taken whatever it looks like, so a value may itself begin with "-".
        if (i + 1 >= words.size()) return "--" + name + " needs a value";
        args.options[name] = words[++i];
    }
    return "";
}

bool ParseNumber(const std::string& text, int64_t& value) {
    int base = 10;
    size_t i = 0;
    // A bare "0x" stays decimal and fails at its 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        i = 2;
    }
    if (i >= text.size()) return false;
    uint64_t v = 0;
    for (; i < text.size(); i++) {
        int d = DigitValue(text[i], base);
        if (d < 0) return false;
        // Tested before multiplying, so v cannot wrap: after 922337203685477580 a decimal 7 still
        // fits, an 8 is refused.
        if (v > (uint64_t(INT64_MAX) - uint64_t(d)) / uint64_t(base)) return false;
        v = v * base + d;
    }
    value = static_cast<int64_t>(v);
    return true;
}

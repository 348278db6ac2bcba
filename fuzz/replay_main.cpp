// The corpus replay: a fuzz target's entry point run over its corpus as an ordinary test.
// Runs a fuzz target's entry point over every file of its corpus, so the
// corpus is checked by an ordinary test run without the fuzzer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

// A directory gives its regular files without descending into subdirectories. They are sorted
// because directory_iterator promises no order, and replays should run alike everywhere.
static std::vector<fs::path> InputsOf(const fs::path& arg) {
    std::vector<fs::path> inputs;
    if (fs::is_directory(arg)) {
        for (const auto& entry : fs::directory_iterator(arg))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
        std::sort(inputs.begin(), inputs.end());
    } else {
        inputs.push_back(arg);
    }
    return inputs;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-dir-or-file...\n", argv[0]);
        return 2;
    }
    size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<fs::path> inputs = InputsOf(argv[i]);
        // An argument without inputs fails the run; otherwise an empty corpus directory would pass
        // with nothing checked.
        if (inputs.empty()) {
            std::fprintf(stderr, "%s: no inputs\n", argv[i]);
            return 1;
        }
        for (const fs::path& input : inputs) {
            std::ifstream in(input, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            std::printf("replaying %s (%zu bytes)\n", input.c_str(), bytes.size());
            // A failed property aborts, and abort need not flush stdout. Flushing first makes the
            // last line printed name the input that failed.
            std::fflush(stdout);
            // The return value carries no verdict: a failed FUZZ_CHECK ends the process, so coming
            // back at all means this input passed.
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++count;
        }
    }
    std::printf("replayed %zu inputs\n", count);
    return 0;
}

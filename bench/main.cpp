// The benchmark program: its own options, then Google Benchmark's run of every case.
// quillox-bench --rom=PATH [--dir=PATH] [benchmark flags]
// PATH of the ROM is the 4 MiB demo image; --dir is where scratch files go
// (the ROM's folder unless given). The ROM itself is never written.
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/bench_support.h"

namespace {

bool TakeOwnFlag(const char* arg) {
    if (std::strncmp(arg, "--rom=", 6) == 0) {
        benchRom = arg + 6;
        return true;
    }
    if (std::strncmp(arg, "--dir=", 6) == 0) {
        benchDir = arg + 6;
        return true;
    }
    return false;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; i++) {
        if (!TakeOwnFlag(argv[i])) argv[kept++] = argv[i];
    }
    argc = kept;
    if (benchRom.empty()) {
        std::fprintf(stderr, "usage: quillox-bench --rom=PATH [--dir=PATH] [--benchmark_...]\n");
        return 2;
    }
    if (benchDir.empty()) benchDir = FolderOf(benchRom);
    if (RomBytes() == 0) {
        std::fprintf(stderr, "quillox-bench: cannot read %s\n", benchRom.c_str());
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

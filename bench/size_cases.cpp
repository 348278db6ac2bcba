// How the costs that read the whole ROM grow with it: open, the range
// check, verify, the exit check and the command-line export on images of
// 4, 8, 16 and 32 MiB in the demo ROM's layout (tools/demo_rom.cpp spreads
// the frames of the larger ones over the file), each reported as the cost
// per MiB, so that a cost growing faster than the file shows.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/main.h"
#include "bench/bench_support.h"
#include "edit/art_export.h"
#include "edit/placement.h"
#include "edit/rom_map.h"
#include "edit/rom_verify.h"
#include "rom/fix_checksum.h"
#include "rom/misc_funcs.h"
#include "rom/rom_file.h"

namespace {

// The image of mib MiB: the demo ROM itself at 4, else the one the
// benchmark script wrote beside the scratch files.
std::string SizedRom(int mib) {
    if (mib == 4) return ReadCopy();
    return ScratchPath(("demo-" + std::to_string(mib) + "mib.bin").c_str());
}

// Opens the image for a case; false, with the case skipped, when it cannot.
bool UseSized(benchmark::State& state, int mib) {
    if (UseRom(SizedRom(mib)) && lof() == int64_t{mib} * 1024 * 1024) return true;
    state.SkipWithError("the image of that size is missing; tools/bench.sh writes it");
    return false;
}

// Times op for every iteration and reports the time per MiB of the image,
// and its ratio to one fread of the whole image, which shows what of the
// growth is the machine's (caches) and not the editor's.
template <class Op>
void PerMiB(benchmark::State& state, int mib, Op&& op) {
    const double base = FreadBaselineOf(SizedRom(mib), 0, size_t(mib) * 1024 * 1024);
    CaseTime t;
    for (auto _ : state) EndIteration(state, t, SecondsOf(op));
    if (state.iterations() == 0) return;
    ReportRatio(state, t, base, "fread of the whole ROM");
    state.counters["per_mib_us"] = t.total / static_cast<double>(state.iterations()) / mib * 1e6;
}

void OpenCost(benchmark::State& state, int mib) {
    if (!UseSized(state, mib)) return;
    const std::string path = SizedRom(mib);
    PerMiB(state, mib, [&] { ReopenRom(path); });
}

void RangeCheckCost(benchmark::State& state, int mib) {
    if (!UseSized(state, mib)) return;
    const BenchFrame& f = TheFrame();
    const int64_t size = lof();
    PerMiB(state, mib, [&] {
        RomMap map;
        BuildRomMap(map, pointers, palettes);
        benchmark::DoNotOptimize(
            CheckPlacement(map, 0x100, f.storedBytes, {f.group, f.frame}, size).hits.size());
    });
}

void VerifyCost(benchmark::State& state, int mib) {
    if (!UseSized(state, mib)) return;
    PerMiB(state, mib, [] { benchmark::DoNotOptimize(VerifyRom().size()); });
}

bool AnswerNo(const char*, const char*) {
    return false;
}
void TellNothing(const char*, const char*) {}

void ExitCheckCost(benchmark::State& state, int mib) {
    if (!UseSized(state, mib)) return;
    PerMiB(state, mib, [] { CheckRomSum(AnswerNo, TellNothing); });
}

void ExportCost(benchmark::State& state, int mib) {
    if (!UseSized(state, mib)) return;
    ExportRequest request;
    request.dir = ScratchPath("bench-export-sized");
    PerMiB(state, mib, [&] { ExportArt(request, nullptr); });
    std::error_code ignored;
    std::filesystem::remove_all(request.dir, ignored);
}

void BM_Open4MiB(benchmark::State& state) {
    OpenCost(state, 4);
}
void BM_Open8MiB(benchmark::State& state) {
    OpenCost(state, 8);
}
void BM_Open16MiB(benchmark::State& state) {
    OpenCost(state, 16);
}
void BM_Open32MiB(benchmark::State& state) {
    OpenCost(state, 32);
}
BENCHMARK(BM_Open4MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open8MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open16MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open32MiB)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RangeCheck4MiB(benchmark::State& state) {
    RangeCheckCost(state, 4);
}
void BM_RangeCheck8MiB(benchmark::State& state) {
    RangeCheckCost(state, 8);
}
void BM_RangeCheck16MiB(benchmark::State& state) {
    RangeCheckCost(state, 16);
}
void BM_RangeCheck32MiB(benchmark::State& state) {
    RangeCheckCost(state, 32);
}
BENCHMARK(BM_RangeCheck4MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeCheck8MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeCheck16MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeCheck32MiB)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Verify4MiB(benchmark::State& state) {
    VerifyCost(state, 4);
}
void BM_Verify8MiB(benchmark::State& state) {
    VerifyCost(state, 8);
}
void BM_Verify16MiB(benchmark::State& state) {
    VerifyCost(state, 16);
}
void BM_Verify32MiB(benchmark::State& state) {
    VerifyCost(state, 32);
}
BENCHMARK(BM_Verify4MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verify8MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verify16MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verify32MiB)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ExitCheck4MiB(benchmark::State& state) {
    ExitCheckCost(state, 4);
}
void BM_ExitCheck8MiB(benchmark::State& state) {
    ExitCheckCost(state, 8);
}
void BM_ExitCheck16MiB(benchmark::State& state) {
    ExitCheckCost(state, 16);
}
void BM_ExitCheck32MiB(benchmark::State& state) {
    ExitCheckCost(state, 32);
}
BENCHMARK(BM_ExitCheck4MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitCheck8MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitCheck16MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitCheck32MiB)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CliExportAll4MiB(benchmark::State& state) {
    ExportCost(state, 4);
}
void BM_CliExportAll8MiB(benchmark::State& state) {
    ExportCost(state, 8);
}
void BM_CliExportAll16MiB(benchmark::State& state) {
    ExportCost(state, 16);
}
void BM_CliExportAll32MiB(benchmark::State& state) {
    ExportCost(state, 32);
}
BENCHMARK(BM_CliExportAll4MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliExportAll8MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliExportAll16MiB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliExportAll32MiB)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

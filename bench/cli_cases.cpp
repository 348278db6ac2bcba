// Benchmarks of the command-line tool's heavy commands.
// The command-line tool's heavy commands over the demo ROM: exporting
// every frame as PNG, verifying the ROM, and making the BPS patch of a
// copy with ten frames changed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "edit/art_export.h"
#include "edit/rom_verify.h"
#include "io/patch.h"
#include "io/whole_file.h"
#include "rom/quillox_art.h"
#include "rom/quillox_pointer.h"
#include "support/files.h"

namespace {

constexpr int kChangedFrames = 10;

// The files of a folder, each as its name and bytes.
std::vector<std::pair<std::string, Bytes>> FolderFiles(const std::string& dir) {
    std::vector<std::pair<std::string, Bytes>> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        files.push_back({e.path().filename().string(), ReadBytes(e.path().string())});
    }
    return files;
}

// Writing the same bytes as the same files: each created, written in one
// fwrite, flushed and closed, into a folder of its own; the median of 9 runs.
double WriteFilesBaseline(const std::vector<std::pair<std::string, Bytes>>& files) {
    const std::string dir = ScratchPath("bench-export-baseline");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<double> runs;
    for (int run = 0; run < 9; run++) {
        runs.push_back(SecondsOf([&] {
            for (const auto& f : files) {
                FILE* out = std::fopen((dir + "/" + f.first).c_str(), "w+b");
                if (out == nullptr) continue;
                std::fwrite(f.second.data(), 1, f.second.size(), out);
                std::fflush(out);
                std::fclose(out);
            }
        }));
    }
    std::filesystem::remove_all(dir, ec);
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void BM_CliExportAll(benchmark::State& state) {
    UseRom(ReadCopy());
    ExportRequest request;
    request.dir = ScratchPath("bench-export");
    ExportOutcome first = ExportArt(request, nullptr);
    if (!first.ok) {
        state.SkipWithError(first.reason.c_str());
        return;
    }
    double base = WriteFilesBaseline(FolderFiles(request.dir));
    CaseTime t;
    for (auto _ : state) {
        ExportOutcome r;
        EndIteration(state, t, SecondsOf([&] { r = ExportArt(request, nullptr); }));
        if (!r.ok) state.SkipWithError(r.reason.c_str());
    }
    state.counters["files"] = first.filesWritten + 1;
    std::error_code ignored;
    std::filesystem::remove_all(request.dir, ignored);
    ReportRatio(state, t, base, "the same files written with fopen, fwrite, fflush");
}
BENCHMARK(BM_CliExportAll)->UseManualTime()->Unit(benchmark::kMillisecond);

// Verify writes nothing: its baseline is reading the file it checks.
void BM_Verify(benchmark::State& state) {
    UseRom(ReadCopy());
    double base = FreadBaseline(0, RomBytes());
    CaseTime t;
    for (auto _ : state) {
        std::vector<std::string> problems;
        EndIteration(state, t, SecondsOf([&] { problems = VerifyRom(); }));
        if (!problems.empty()) state.SkipWithError(problems.front().c_str());
    }
    ReportRatio(state, t, base, "fread of the whole ROM");
}
BENCHMARK(BM_Verify)->UseManualTime()->Unit(benchmark::kMillisecond);

// The demo ROM with the pixels of ten frames, spread over the groups, changed.
std::string WriteChangedCopy() {
    UseRom(ReadCopy());
    Bytes bytes = ReadBytes(benchRom);
    for (int i = 0; i < kChangedFrames; i++) {
        const int32_t at = pointers[i * 8].entries[0];
        const int32_t length = ReadArtLength(at);
        for (int32_t k = 12; k + 2 < length; k++) bytes[at + k] ^= 0x03;
    }
    std::string path = ScratchPath("bench-changed.bin");
    return WriteBytes(path, bytes) ? path : "";
}

// What 'patch ORIGINAL MODIFIED OUT.bps' does: both files read, the patch
// made and written.
IoResult PatchCommand(const std::string& original, const std::string& modified,
                      const std::string& out, PatchBytes& patch) {
    PatchBytes source, target;
    IoResult r = LoadWholeFile(original.c_str(), source, kMaxPatchedBytes);
    if (r.ok) r = LoadWholeFile(modified.c_str(), target, kMaxPatchedBytes);
    if (r.ok) r = MakeBps(source, target, patch);
    if (r.ok) r = WriteWholeFile(out.c_str(), patch);
    return r;
}

// The baseline writes the patch's bytes; read_ratio compares with reading
// the two files, which the command cannot avoid.
void BM_PatchBps(benchmark::State& state) {
    const std::string changed = WriteChangedCopy();
    const std::string out = ScratchPath("bench-patch.bps");
    PatchBytes patch;
    IoResult first = PatchCommand(ReadCopy(), changed, out, patch);
    if (!first.ok) {
        state.SkipWithError(first.reason.c_str());
        return;
    }
    double base = FwriteBaseline(patch.size());
    double reads = 2 * FreadBaseline(0, RomBytes());
    CaseTime t;
    for (auto _ : state) {
        IoResult r;
        EndIteration(state, t,
                     SecondsOf([&] { r = PatchCommand(ReadCopy(), changed, out, patch); }));
        if (!r.ok) state.SkipWithError(r.reason.c_str());
    }
    state.counters["patch_bytes"] = static_cast<double>(patch.size());
    if (state.iterations() > 0 && reads > 0) {
        state.counters["read_ratio"] = t.total / static_cast<double>(state.iterations()) / reads;
    }
    std::remove(changed.c_str());
    std::remove(out.c_str());
    ReportRatio(state, t, base, "fwrite and fflush of the patch's bytes");
}
BENCHMARK(BM_PatchBps)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

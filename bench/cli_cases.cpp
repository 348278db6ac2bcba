// Benchmarks of the command-line tool's heavy commands.
// The command-line tool's heavy commands over the demo ROM: exporting
// every frame as PNG, verifying the ROM, making the BPS patch of a copy
// with ten frames changed and of one with bytes inserted, deleted and
// moved, and applying both.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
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

using BpsWriterFn = IoResult (*)(const PatchBytes&, const PatchBytes&, PatchBytes&);

IoResult BestBps(const PatchBytes& source, const PatchBytes& target, PatchBytes& patch) {
    return MakeBps(source, target, patch);
}

// What 'patch ORIGINAL MODIFIED OUT.bps' does: both files read, the patch
// made and written.
IoResult PatchCommand(const std::string& original, const std::string& modified,
                      const std::string& out, PatchBytes& patch, BpsWriterFn write = BestBps) {
    PatchBytes source, target;
    IoResult r = LoadWholeFile(original.c_str(), source, kMaxPatchedBytes);
    if (r.ok) r = LoadWholeFile(modified.c_str(), target, kMaxPatchedBytes);
    if (r.ok) r = write(source, target, patch);
    if (r.ok) r = WriteWholeFile(out.c_str(), patch);
    return r;
}

template <class Op>
double MedianOf9(Op&& op) {
    std::vector<double> runs;
    for (int run = 0; run < 9; run++) runs.push_back(SecondsOf(op));
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The baseline writes the patch's bytes; read_ratio compares with reading
// the two files, which the command cannot avoid, and linear_ratio with the
// same command writing the linear form.
void BM_PatchBps(benchmark::State& state) {
    const std::string changed = WriteChangedCopy();
    const std::string out = ScratchPath("bench-patch.bps");
    PatchBytes patch, linear;
    IoResult first = PatchCommand(ReadCopy(), changed, out, patch);
    if (!first.ok) {
        state.SkipWithError(first.reason.c_str());
        return;
    }
    double base = FwriteBaseline(patch.size());
    double reads = 2 * FreadBaseline(0, RomBytes());
    double linearTime =
        MedianOf9([&] { PatchCommand(ReadCopy(), changed, out, linear, MakeLinearBps); });
    CaseTime t;
    for (auto _ : state) {
        IoResult r;
        EndIteration(state, t,
                     SecondsOf([&] { r = PatchCommand(ReadCopy(), changed, out, patch); }));
        if (!r.ok) state.SkipWithError(r.reason.c_str());
    }
    state.counters["patch_bytes"] = static_cast<double>(patch.size());
    state.counters["linear_bytes"] = static_cast<double>(linear.size());
    if (state.iterations() > 0 && reads > 0 && linearTime > 0) {
        double perIteration = t.total / static_cast<double>(state.iterations());
        state.counters["read_ratio"] = perIteration / reads;
        state.counters["linear_ratio"] = perIteration / linearTime;
    }
    std::remove(changed.c_str());
    std::remove(out.c_str());
    ReportRatio(state, t, base, "fwrite and fflush of the patch's bytes");
}
BENCHMARK(BM_PatchBps)->UseManualTime()->Unit(benchmark::kMillisecond);

// The demo ROM as a hack that moves things about: 77 new bytes inserted
// near the start, 500 bytes deleted in the middle, 64 KiB moved from near
// the end to the front, 4 KiB of new bytes in place of old ones. The new
// bytes are noise, so that no copy can stand for them.
struct MovedPair {
    PatchBytes source, target;
    size_t newBytes = 0;
};

const MovedPair& TheMovedPair() {
    static MovedPair pair = [] {
        MovedPair p;
        p.source = ReadBytes(benchRom);
        const PatchBytes& s = p.source;
        const size_t n = s.size();
        if (n < 0x100000) return p;
        std::mt19937 rng(77);
        PatchBytes fresh(77 + 4096);
        for (uint8_t& b : fresh) b = static_cast<uint8_t>(rng());
        auto put = [&p, &s](size_t from, size_t to) {
            p.target.insert(p.target.end(), s.begin() + from, s.begin() + to);
        };
        const size_t moved = n - n / 8, block = 64 * 1024;
        put(moved, moved + block);
        put(0, 0x1000);
        p.target.insert(p.target.end(), fresh.begin(), fresh.begin() + 77);
        put(0x1000, n / 2);
        put(n / 2 + 500, n / 2 + 0x40000);
        p.target.insert(p.target.end(), fresh.begin() + 77, fresh.end());
        put(n / 2 + 0x40000 + 4096, moved);
        put(moved + block, n);
        p.newBytes = fresh.size();
        return p;
    }();
    return pair;
}

// Timed against the linear writer on the same pair; size_ratio is the
// patch against 1.1 times the new bytes plus 1 KiB.
void BM_PatchBpsMoved(benchmark::State& state) {
    const MovedPair& pair = TheMovedPair();
    PatchBytes patch, linear;
    IoResult first = MakeBps(pair.source, pair.target, patch);
    if (!first.ok || pair.target.empty()) {
        state.SkipWithError(first.ok ? "the ROM is smaller than 1 MiB" : first.reason.c_str());
        return;
    }
    double base = MedianOf9([&] { MakeLinearBps(pair.source, pair.target, linear); });
    CaseTime t;
    for (auto _ : state) {
        IoResult r;
        EndIteration(state, t, SecondsOf([&] { r = MakeBps(pair.source, pair.target, patch); }));
        if (!r.ok) state.SkipWithError(r.reason.c_str());
    }
    state.counters["patch_bytes"] = static_cast<double>(patch.size());
    state.counters["linear_bytes"] = static_cast<double>(linear.size());
    state.counters["new_bytes"] = static_cast<double>(pair.newBytes);
    state.counters["size_ratio"] =
        static_cast<double>(patch.size()) / (1.1 * static_cast<double>(pair.newBytes) + 1024);
    ReportRatio(state, t, base, "MakeLinearBps of the same pair");
}
BENCHMARK(BM_PatchBpsMoved)->UseManualTime()->Unit(benchmark::kMillisecond);

// Applying a patch that copies against applying the linear patch of the
// same pair, in memory.
void ApplyCase(benchmark::State& state, const PatchBytes& source, const PatchBytes& target) {
    PatchBytes patch, linear, out;
    IoResult r = MakeBps(source, target, patch);
    if (r.ok) r = MakeLinearBps(source, target, linear);
    if (r.ok) r = ApplyBps(source, patch, out);
    if (!r.ok || out != target) {
        state.SkipWithError(r.ok ? "the patch does not give the target back" : r.reason.c_str());
        return;
    }
    double base = MedianOf9([&] { ApplyBps(source, linear, out); });
    CaseTime t;
    for (auto _ : state) {
        EndIteration(state, t, SecondsOf([&] { r = ApplyBps(source, patch, out); }));
        if (!r.ok) state.SkipWithError(r.reason.c_str());
    }
    state.counters["patch_bytes"] = static_cast<double>(patch.size());
    state.counters["linear_bytes"] = static_cast<double>(linear.size());
    ReportRatio(state, t, base, "ApplyBps of the linear patch of the same pair");
}

void BM_ApplyBps(benchmark::State& state) {
    const std::string changed = WriteChangedCopy();
    PatchBytes target = ReadBytes(changed);
    std::remove(changed.c_str());
    ApplyCase(state, ReadBytes(benchRom), target);
}
BENCHMARK(BM_ApplyBps)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ApplyBpsMoved(benchmark::State& state) {
    const MovedPair& pair = TheMovedPair();
    if (pair.target.empty()) {
        state.SkipWithError("the ROM is smaller than 1 MiB");
        return;
    }
    ApplyCase(state, pair.source, pair.target);
}
BENCHMARK(BM_ApplyBpsMoved)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The benchmark cases' shared support: ROM copies, the frame, timing and the baselines.
#include "bench/bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/main.h"
#include "gfx/art-buf.h"
#include "rom/misc_funcs.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"
#include "support/files.h"

// Gives the benchmark cases their ROM copies, the frame they work on and the yardsticks they are
// measured against. The file at benchRom is read into memory once and written out again as scratch
// copies, which are what the cases open. The baselines time a plain memcpy, fread or fwrite as a
// median, and ReportRatio divides a case's mean time by one of them. Set benchRom and benchDir
// before the first call: the image, the read copy's path and the chosen frame are kept from first
// use on.
std::string benchRom;
std::string benchDir;

namespace {

// Changes only after OpenRom succeeds. UseRom compares it as text, so two spellings of one path
// count as different files.
std::string openPath;

const std::vector<unsigned char>& RomImage() {
    static std::vector<unsigned char> image = ReadBytes(benchRom);
    return image;
}

int64_t PixelsOf(const art& a) {
    int64_t n = 0;
    for (int s = 0; s <= a.lastSpan && s < kMaxSpans; s++) {
        // A span whose xEnd is not above xStart adds nothing: 10 to 14 gives 4 pixels, 20 to 20
        // gives 0.
        int count = a.spans[s].xEnd - a.spans[s].xStart;
        if (count > 0) n += count;
    }
    return n;
}

// The bytes from offset to the end mark, as InitArt walks them.
int32_t StoredBytes(const art& a) {
    int32_t n = 8 + 2;
    for (int s = 0; s <= a.lastSpan && s < kMaxSpans; s++) {
        int count = a.spans[s].xEnd - a.spans[s].xStart;
        // An empty span still costs its 4 bytes: spans of 5 and 0 pixels give 10 + 9 + 4 = 23.
        n += 4 + (count > 0 ? count : 0);
    }
    return n;
}

BenchFrame FindFrame() {
    BenchFrame best;
    int64_t most = -1;
    // Leaves the read copy open as the editor's ROM, so the first call of TheFrame can change
    // which ROM is open.
    UseRom(ReadCopy());
    static art a;
    for (int g = 0; g < 80; g++) {
        // Entry 0 is tried even when it is zero; after it, the first zero ends the group.
        for (int f = 0; f < 500 && (f == 0 || pointers[g].entries[f] != 0); f++) {
            InitArt(a, pointers[g].entries[f]);
            int64_t n = PixelsOf(a);
            // Among frames with equally many pixels the earliest stays.
            if (n <= most) continue;
            most = n;
            best = {g, f, pointers[g].entries[f], StoredBytes(a)};
        }
    }
    return best;
}

// A buffer for reads from the file. The C library hands out the first
// buffer of this size as a fresh mapping, into which this machine's kernel
// copies file data several times slower than into reused heap memory; the
// limit is the faster case, so the first buffer is given back unused.
std::vector<unsigned char> ReadBuffer(size_t bytes) {
    { std::vector<unsigned char> first(bytes); }
    return std::vector<unsigned char>(bytes);
}

// Median seconds of one call of op, over batches of at least a millisecond.
template <class Op>
double MedianSeconds(Op&& op) {
    // One untimed call keeps first-use costs out of the samples.
    op();
    int perBatch = 1;
    // Doubles until a batch takes 1 ms: a 3 µs op stops at 512 calls, about 1.5 ms. The cap ends
    // the search for an op too quick to get there.
    while (perBatch < (1 << 20)) {
        double s = SecondsOf([&] {
            for (int i = 0; i < perBatch; i++) op();
        });
        if (s >= 1e-3) break;
        perBatch *= 2;
    }
    std::vector<double> samples;
    for (int b = 0; b < 9; b++) {
        samples.push_back(SecondsOf([&] {
                              for (int i = 0; i < perBatch; i++) op();
                          }) /
                          perBatch);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace

std::string ScratchPath(const char* name) {
    return benchDir + "/" + name;
}

bool CopyRom(const std::string& path) {
    return !RomImage().empty() && WriteBytes(path, RomImage());
}

bool UseRom(const std::string& path) {
    if (openPath == path && ROM != nullptr) return true;
    return ReopenRom(path);
}

bool ReopenRom(const std::string& path) {
    if (!OpenRom(path.c_str())) return false;
    openPath = path;
    return true;
}

size_t RomBytes() {
    return RomImage().size();
}

const std::string& ReadCopy() {
    static std::string path;
    if (path.empty()) {
        path = ScratchPath("bench-read.bin");
        CopyRom(path);
    }
    return path;
}

const BenchFrame& TheFrame() {
    static BenchFrame frame = FindFrame();
    return frame;
}

void InitBuffers() {
    // fbuf stands for all three, which are set up together here.
    if (fbuf.data != nullptr) return;
    fbuf.Init(245, 206, 3);
    showbuf.Init(245, 206);
    prevbuf.Init(61, 85);
}

void ShowTheFrame(int mag) {
    InitBuffers();
    const BenchFrame& f = TheFrame();
    artMag = mag;
    // Reads at the offset found in the read copy, not through pointers, so the open ROM must still
    // hold the frame there.
    InitArt(curArt, f.offset);
    ArtToBuf(curArt, palettes[f.group], fbuf);
}

void EndIteration(benchmark::State& state, CaseTime& t, double seconds) {
    t.total += seconds;
    state.SetIterationTime(seconds);
}

double MemcpyBaseline(size_t bytes) {
    std::vector<unsigned char> from(bytes, 200), to(bytes, 0);
    return MedianSeconds([&] {
        std::memcpy(to.data(), from.data(), bytes);
        // Keeps the compiler from dropping a copy whose result nobody reads.
        benchmark::ClobberMemory();
    });
}

double FreadBaseline(int32_t offset, size_t bytes) {
    return FreadBaselineOf(ReadCopy(), offset, bytes);
}

double FreadBaselineOf(const std::string& path, int32_t offset, size_t bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return 0;
    std::vector<unsigned char> to = ReadBuffer(bytes);
    double s = MedianSeconds([&] {
        // Without the seek, each read would go on from where the last one ended.
        std::fseek(f, offset, SEEK_SET);
        benchmark::DoNotOptimize(std::fread(to.data(), 1, bytes, f));
    });
    std::fclose(f);
    return s;
}

double FwriteBaseline(size_t bytes) {
    std::string path = ScratchPath("bench-fwrite.bin");
    FILE* f = std::fopen(path.c_str(), "w+b");
    if (f == nullptr) return 0;
    std::vector<unsigned char> from(bytes, 200);
    double s = MedianSeconds([&] {
        std::fseek(f, 0, SEEK_SET);
        benchmark::DoNotOptimize(std::fwrite(from.data(), 1, bytes, f));
        // Inside the timing, since the bytes could otherwise still sit in the C library's buffer.
        std::fflush(f);
    });
    std::fclose(f);
    std::remove(path.c_str());
    return s;
}

void ReportRatio(benchmark::State& state, const CaseTime& t, double baseline, const char* what) {
    // A baseline of 0 means its file could not be opened; no ratio is reported then. Otherwise 6
    // ms over 3 iterations against 0.5 ms gives 4.
    if (state.iterations() == 0 || baseline <= 0) return;
    double perIteration = t.total / static_cast<double>(state.iterations());
    state.counters["ratio"] = perIteration / baseline;
    state.counters["baseline_us"] = baseline * 1e6;
    state.SetLabel(what);
}

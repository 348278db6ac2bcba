// What every benchmark case shares: ROM and scratch files, the frame, timing and baselines.
#pragma once
// What every benchmark case shares: the ROM and scratch files, the frame
// the cases work on, per-iteration timing and the baselines that stand for
// the machine's limit.
#include <chrono>
#include <cstdint>
#include <string>

#ifdef QUILLOX_MINIBENCH
#include "bench/minibench.h"
#include "ui/canvas_state.h"
#else
#include <benchmark/benchmark.h>
#endif

// Set from the command line before any case runs.
extern std::string benchRom;  // the demo ROM; never written
extern std::string benchDir;  // where scratch files go

// "<benchDir>/<name>"
std::string ScratchPath(const char* name);
// Copies benchRom to path; false when it cannot.
bool CopyRom(const std::string& path);
// Opens path as the editor's ROM unless it is already the open one.
bool UseRom(const std::string& path);
// Opens path as the editor's ROM, even when it is the open one.
bool ReopenRom(const std::string& path);
// Length of benchRom in bytes.
size_t RomBytes();
// The read-only copy that the reading cases open.
const std::string& ReadCopy();

// The frame the cases edit: the one with the most pixels in the ROM.
struct BenchFrame {
    int group = 0;
    int frame = 0;
    int32_t offset = 0;
    int32_t storedBytes = 0;  // its length in the ROM, end mark included
};
const BenchFrame& TheFrame();
// Sizes the three program buffers as the main window does.
void InitBuffers();
// Reads the frame into curArt and draws it into fbuf at magnification mag.
void ShowTheFrame(int mag);

using BenchClock = std::chrono::steady_clock;

template <class Op>
double SecondsOf(Op&& op) {
    BenchClock::time_point t0 = BenchClock::now();
    op();
    return std::chrono::duration<double>(BenchClock::now() - t0).count();
}

// Manual time of a case: only what the editor does is timed, setup is not.
struct CaseTime {
    double total = 0;
};
void EndIteration(benchmark::State& state, CaseTime& t, double seconds);

// The limits a case is compared with, each timed in this process as the
// median of several batches.
double MemcpyBaseline(size_t bytes);
// fseek and one fread of bytes bytes at offset of the read copy.
double FreadBaseline(int32_t offset, size_t bytes);
// The same on the file at path.
double FreadBaselineOf(const std::string& path, int32_t offset, size_t bytes);
// fseek, one fwrite of bytes bytes and fflush, on a scratch file.
double FwriteBaseline(size_t bytes);

// Counters "ratio" (case time over baseline time) and "baseline_us".
void ReportRatio(benchmark::State& state, const CaseTime& t, double baseline, const char* what);

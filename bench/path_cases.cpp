// The loops built twice (rom/vector_path.h), each timed on its plain and on
// its wide build in the same run, so the table shows what the wide build
// buys on this machine.
#include "app/main.h"
#include "bench/bench_support.h"
#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "rom/vector_path.h"

namespace {

// Runs op on path for every iteration; a wide path this processor lacks
// marks the case as skipped.
template <class Op>
void OnPath(benchmark::State& state, VectorPath path, Op&& op) {
    const VectorPath before = ActiveVectorPath();
    if (!UseVectorPath(path)) {
        state.SkipWithError("this processor has no wide path");
        return;
    }
    CaseTime t;
    for (auto _ : state) EndIteration(state, t, SecondsOf(op));
    UseVectorPath(before);
}

// The canvas's copy with the grid, at magnification 3.
void CopyGrid(benchmark::State& state, VectorPath path) {
    UseRom(ReadCopy());
    ShowTheFrame(3);
    OnPath(state, path, [] { CopyGridBuf(fbuf, showbuf, defgrcol, 3); });
}
void BM_PlainCopyGrid(benchmark::State& state) {
    CopyGrid(state, VectorPath::Plain);
}
void BM_WideCopyGrid(benchmark::State& state) {
    CopyGrid(state, VectorPath::Wide);
}
BENCHMARK(BM_PlainCopyGrid)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WideCopyGrid)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The canvas's copy without the grid.
void Copy(benchmark::State& state, VectorPath path) {
    UseRom(ReadCopy());
    ShowTheFrame(3);
    OnPath(state, path, [] { CopyBufAt(fbuf, 0, 0, showbuf); });
}
void BM_PlainCopy(benchmark::State& state) {
    Copy(state, VectorPath::Plain);
}
void BM_WideCopy(benchmark::State& state) {
    Copy(state, VectorPath::Wide);
}
BENCHMARK(BM_PlainCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WideCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

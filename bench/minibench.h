// The stand-in for the part of Google Benchmark the cases use, for builds without it.
#pragma once
// The part of Google Benchmark's interface that the cases use, for builds
// without the library (the cross build run under Wine). Same flags, same
// repetitions and aggregates, same JSON shape, so both runs read alike.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace benchmark {

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

class State {
public:
    // Marked unused like the library's, so "for (auto _ : state)" stays quiet.
    struct __attribute__((unused)) Sentinel {};
    class Iterator {
    public:
        explicit Iterator(State* s) : state_(s) {}
        Sentinel operator*() const { return {}; }
        Iterator& operator++() {
            ++state_->done_;
            return *this;
        }
        bool operator!=(const Iterator&) const { return state_->KeepRunning(); }

    private:
        State* state_;
    };

    explicit State(int64_t maxIterations) : max_(maxIterations) {}
    Iterator begin() { return Iterator(this); }
    Iterator end() { return Iterator(this); }

    void SetIterationTime(double seconds) { manualSeconds_ += seconds; }
    void SetLabel(const std::string& label) { label_ = label; }
    void SkipWithError(const char* message);
    int64_t iterations() const { return done_; }
    bool error_occurred() const { return !error_.empty(); }

    std::map<std::string, double> counters;

    // The runner's side.
    bool KeepRunning();

    int64_t max_;
    int64_t done_ = 0;
    bool started_ = false;
    double manualSeconds_ = 0;
    std::string label_;
    std::string error_;
};

namespace internal {

class Benchmark {
public:
    Benchmark(const char* name, void (*fn)(State&)) : name_(name), fn_(fn) {}
    Benchmark* UseManualTime() {
        manualTime_ = true;
        return this;
    }
    Benchmark* Unit(TimeUnit unit) {
        unit_ = unit;
        return this;
    }

    std::string name_;
    void (*fn_)(State&);
    bool manualTime_ = false;
    TimeUnit unit_ = kNanosecond;
};

Benchmark* RegisterBenchmarkInternal(Benchmark* b);

}  // namespace internal

// Keeps the compiler from dropping a computation whose result is unused.
template <class T>
inline void DoNotOptimize(T const& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}
inline void ClobberMemory() {
    asm volatile("" : : : "memory");
}

void Initialize(int* argc, char** argv);
bool ReportUnrecognizedArguments(int argc, char** argv);
size_t RunSpecifiedBenchmarks();
void Shutdown();

}  // namespace benchmark

#define QUILLOX_BENCH_CAT2(a, b) a##b
#define QUILLOX_BENCH_CAT(a, b) QUILLOX_BENCH_CAT2(a, b)
#define BENCHMARK(fn)                                                                      \
    static ::benchmark::internal::Benchmark* QUILLOX_BENCH_CAT(quillox_bench_, __LINE__) = \
        ::benchmark::internal::RegisterBenchmarkInternal(                                  \
            new ::benchmark::internal::Benchmark(#fn, fn))

// A small stand-in for Google Benchmark: registration, flags, repetitions, reports.
#include "bench/minibench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <regex>
#include <thread>

namespace benchmark {

namespace {

// Runs the registered benchmark cases and reports their times. The cases are collected in
// Registry() during static initialization; Initialize then fills the shared options from argv, and
// RunSpecifiedBenchmarks must come after it or the defaults apply. For each case whose name
// matches the filter, RunFamily finds an iteration count, repeats the run, and turns each Measured
// total into a Row of per-iteration figures, with aggregate rows added when there are several
// repetitions. The rows go to the console family by family, or as one JSON document at the end.
struct Options {
    std::string filter = ".";
    int repetitions = 1;
    double minTime = 0.5;
    std::string format = "console";
    std::string out;
    bool aggregatesOnly = false;
    bool displayAggregatesOnly = false;
    std::string executable;
};

Options options;

// A local static is built on first use, so BENCHMARK lines in other source files can register
// during static initialization, whatever order those files are initialized in.
std::vector<internal::Benchmark*>& Registry() {
    static std::vector<internal::Benchmark*> all;
    return all;
}

// One reported row: a repetition or an aggregate over the repetitions.
struct Row {
    // The same as runName for a repetition; an aggregate appends its statistic, as in
    // "BM_WideCopy/manual_time_mean".
    std::string name;
    std::string runName;
    int familyIndex = 0;
    bool aggregate = false;
    std::string aggregateName;
    int repetitionIndex = 0;
    // An aggregate row stores the number of repetitions here instead.
    int64_t iterations = 0;
    // In a cv row this and cpuTime are plain ratios, without the unit.
    double realTime = 0;  // in the benchmark's unit, per iteration
    double cpuTime = 0;
    std::string unit;
    std::map<std::string, double> counters;
    std::string label;
    // Not empty when the case was skipped; the console then prints this text in place of the
    // times.
    std::string error;
};

// On a match, value points into arg just past the prefix, without a copy; otherwise it is left
// untouched.
bool StartsWith(const char* arg, const char* prefix, const char** value) {
    size_t n = std::strlen(prefix);
    if (std::strncmp(arg, prefix, n) != 0) return false;
    *value = arg + n;
    return true;
}

// An empty value counts as true, so "--benchmark_report_aggregates_only=" switches the option on.
// The comparison is case-sensitive: "True" is false.
bool IsTrue(const char* v) {
    return std::strcmp(v, "true") == 0 || std::strcmp(v, "1") == 0 || *v == '\0';
}

// Takes the flags this harness knows out of argv, as the library does.
bool TakeFlag(const char* arg) {
    const char* v = nullptr;
    if (StartsWith(arg, "--benchmark_filter=", &v)) {
        // "all" becomes the pattern ".", which is found in every name that isn't empty.
        options.filter = std::strcmp(v, "all") == 0 ? "." : v;
    } else if (StartsWith(arg, "--benchmark_repetitions=", &v)) {
        // atoi gives 0 for text that isn't a number, and max raises that to one run.
        options.repetitions = std::max(1, std::atoi(v));
    } else if (StartsWith(arg, "--benchmark_min_time=", &v)) {
        options.minTime = std::atof(v);  // "0.2" and "0.2s" alike
    } else if (StartsWith(arg, "--benchmark_format=", &v)) {
        options.format = v;
    } else if (StartsWith(arg, "--benchmark_out=", &v)) {
        options.out = v;
    } else if (StartsWith(arg, "--benchmark_out_format=", &v)) {
        // The flag counts as taken even for another format, so it isn't reported later as
        // unrecognized; the file is JSON either way.
        if (std::strcmp(v, "json") != 0) std::fprintf(stderr, "only json is written to a file\n");
    } else if (StartsWith(arg, "--benchmark_report_aggregates_only=", &v)) {
        options.aggregatesOnly = IsTrue(v);
    } else if (StartsWith(arg, "--benchmark_display_aggregates_only=", &v)) {
        options.displayAggregatesOnly = IsTrue(v);
    } else {
        return false;
    }
    return true;
}

// Units per second, the factor that turns seconds into the unit: 0.002 s * 1e3 = 2 ms. The cases
// must stay in step with UnitName.
double UnitScale(TimeUnit u) {
    switch (u) {
        case kNanosecond:
            return 1e9;
        case kMicrosecond:
            return 1e6;
        case kMillisecond:
            return 1e3;
        case kSecond:
            return 1;
    }
    return 1e9;
}

const char* UnitName(TimeUnit u) {
    switch (u) {
        case kNanosecond:
            return "ns";
        case kMicrosecond:
            return "us";
        case kMillisecond:
            return "ms";
        case kSecond:
            return "s";
    }
    return "ns";
}

// Totals for one whole run; MakeRow does the division by iterations.
struct Measured {
    int64_t iterations = 0;
    double seconds = 0;  // manual or real, as the benchmark asks
    double cpuSeconds = 0;
    std::map<std::string, double> counters;
    std::string label;
    std::string error;
};

// The clocks enclose the whole call, so real and CPU time include any setup a case does before its
// loop. Manual time holds only what the case passed to SetIterationTime.
Measured RunOnce(const internal::Benchmark& b, int64_t iterations) {
    State state(iterations);
    std::clock_t c0 = std::clock();
    auto t0 = std::chrono::steady_clock::now();
    b.fn_(state);
    auto t1 = std::chrono::steady_clock::now();
    std::clock_t c1 = std::clock();
    Measured m;
    // The count actually done, which is below the one asked for, possibly 0, when the case skips
    // itself.
    m.iterations = state.iterations();
    m.seconds =
        b.manualTime_ ? state.manualSeconds_ : std::chrono::duration<double>(t1 - t0).count();
    m.cpuSeconds = static_cast<double>(c1 - c0) / CLOCKS_PER_SEC;
    m.counters = state.counters;
    m.label = state.label_;
    m.error = state.error_;
    return m;
}

// The library's rule: grow the count until a run lasts min_time, at most
// tenfold a step; later repetitions reuse the count the first one found.
int64_t FindIterations(const internal::Benchmark& b, Measured& last) {
    int64_t iterations = 1;
    for (;;) {
        // Each try overwrites last, so the caller receives the run that ended the search and can
        // use it as repetition 0.
        last = RunOnce(b, iterations);
        if (!last.error.empty() || last.seconds >= options.minTime || iterations >= 1000000000) {
            return iterations;
        }
        // Aims 40% past the minimum so that the next run likely suffices. With a minimum of 0.5 s,
        // 100 iterations taking 0.1 s give 0.7 / 0.1 = 7, so 700 come next. The 1e-9 floor
        // prevents a division by zero.
        double multiplier = options.minTime * 1.4 / std::max(last.seconds, 1e-9);
        // A run of a tenth of the minimum or less is too short to extrapolate from, so the count
        // just grows tenfold.
        if (last.seconds / options.minTime <= 0.1) multiplier = 10.0;
        // At least one more iteration, or the loop could stall: one iteration of 0.45 s gives
        // 1.56, which would truncate back to 1.
        double next = std::max(multiplier * static_cast<double>(iterations),
                               static_cast<double>(iterations) + 1);
        // Capped before the cast; reaching 1e9 also ends the loop after the next run.
        iterations = static_cast<int64_t>(std::min(next, 1e9));
    }
}

Row MakeRow(const internal::Benchmark& b, const std::string& name, int family, int rep,
            const Measured& m) {
    Row r;
    r.name = name;
    r.runName = name;
    r.familyIndex = family;
    r.repetitionIndex = rep;
    r.iterations = m.iterations;
    // A case skipped before its first iteration has a count of 0; dividing by 1 keeps the figures
    // finite.
    double n = m.iterations > 0 ? static_cast<double>(m.iterations) : 1;
    r.realTime = m.seconds / n * UnitScale(b.unit_);
    r.cpuTime = m.cpuSeconds / n * UnitScale(b.unit_);
    r.unit = UnitName(b.unit_);
    r.counters = m.counters;
    r.label = m.label;
    r.error = m.error;
    return r;
}

double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

// Takes a copy because it sorts. An even count averages the middle two: 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Sample deviation, dividing by n - 1: 1, 2, 3 gives 1. Fewer than two values give 0.
double StdDev(const std::vector<double>& v) {
    if (v.size() < 2) return 0;
    double m = Mean(v);
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    return std::sqrt(s / static_cast<double>(v.size() - 1));
}

// Deviation relative to the mean, as a fraction: 1, 2, 3 gives 1 / 2 = 0.5. A zero mean gives 0
// rather than a division by zero.
double Cv(const std::vector<double>& v) {
    double m = Mean(v);
    return m == 0 ? 0 : StdDev(v) / m;
}

// Needs at least one row, since front() is read. RunFamily calls it only with several repetitions,
// none of them failed.
std::vector<Row> Aggregates(const std::vector<Row>& reps) {
    using Stat = double (*)(const std::vector<double>&);
    // Median takes its vector by value and so doesn't fit Stat; the lambda adapts it.
    static const std::pair<const char*, Stat> kStats[] = {
        {"mean", Mean},
        {"median", [](const std::vector<double>& v) { return Median(v); }},
        {"stddev", StdDev},
        {"cv", Cv}};
    std::vector<Row> out;
    for (const auto& [statName, stat] : kStats) {
        // Starting from the first repetition carries over the unit, label, family index and
        // counter names.
        Row a = reps.front();
        a.aggregate = true;
        a.aggregateName = statName;
        a.name = reps.front().runName + "_" + statName;
        a.iterations = static_cast<int64_t>(reps.size());
        std::vector<double> real, cpu;
        for (const Row& r : reps) {
            real.push_back(r.realTime);
            cpu.push_back(r.cpuTime);
        }
        a.realTime = stat(real);
        a.cpuTime = stat(cpu);
        for (auto& [key, value] : a.counters) {
            std::vector<double> values;
            // at() throws when a key is absent, so every repetition must set each counter the
            // first one set.
            for (const Row& r : reps) values.push_back(r.counters.at(key));
            value = stat(values);
        }
        out.push_back(a);
    }
    return out;
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            // Quotes and backslashes get a backslash in front; other control characters take the
            // four-digit hex form below.
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string JsonNumber(double v) {
    char text[40];
    // 17 significant digits, enough to read the same double back.
    std::snprintf(text, sizeof text, "%.16e", v);
    return text;
}

// Local time, without a zone offset.
std::string Today() {
    std::time_t now = std::time(nullptr);
    char text[40] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", std::localtime(&now));
    return text;
}

// Tries the Windows variable first; empty when neither is set.
std::string HostName() {
    for (const char* var : {"COMPUTERNAME", "HOSTNAME"}) {
        if (const char* v = std::getenv(var)) return v;
    }
    return "";
}

void WriteJson(std::FILE* f, const std::vector<Row>& rows) {
    std::fprintf(f, "{\n  \"context\": {\n");
    std::fprintf(f, "    \"date\": %s,\n", JsonString(Today()).c_str());
    std::fprintf(f, "    \"host_name\": %s,\n", JsonString(HostName()).c_str());
    std::fprintf(f, "    \"executable\": %s,\n", JsonString(options.executable).c_str());
    std::fprintf(f, "    \"num_cpus\": %u,\n", std::thread::hardware_concurrency());
    // Fixed placeholders that keep the expected keys present; nothing is measured for them.
    std::fprintf(f, "    \"mhz_per_cpu\": 0,\n    \"cpu_scaling_enabled\": false,\n");
    std::fprintf(f, "    \"caches\": [\n    ],\n    \"load_avg\": [],\n");
    std::fprintf(f, "    \"library_build_type\": \"release\"\n  },\n  \"benchmarks\": [\n");
    for (size_t i = 0; i < rows.size(); i++) {
        const Row& r = rows[i];
        std::fprintf(f, "    {\n      \"name\": %s,\n", JsonString(r.name).c_str());
        std::fprintf(f, "      \"family_index\": %d,\n", r.familyIndex);
        std::fprintf(f, "      \"per_family_instance_index\": 0,\n");
        std::fprintf(f, "      \"run_name\": %s,\n", JsonString(r.runName).c_str());
        std::fprintf(f, "      \"run_type\": \"%s\",\n", r.aggregate ? "aggregate" : "iteration");
        std::fprintf(f, "      \"repetitions\": %d,\n", options.repetitions);
        if (!r.aggregate) std::fprintf(f, "      \"repetition_index\": %d,\n", r.repetitionIndex);
        std::fprintf(f, "      \"threads\": 1,\n");
        if (r.aggregate) {
            std::fprintf(f, "      \"aggregate_name\": \"%s\",\n", r.aggregateName.c_str());
            // Tells a reader that a cv row's times are ratios. The value stays a fraction here,
            // 0.05 and not 5.
            std::fprintf(f, "      \"aggregate_unit\": \"%s\",\n",
                         r.aggregateName == "cv" ? "percentage" : "time");
        }
        if (!r.error.empty()) {
            std::fprintf(f, "      \"error_occurred\": true,\n");
            std::fprintf(f, "      \"error_message\": %s,\n", JsonString(r.error).c_str());
        }
        std::fprintf(f, "      \"iterations\": %lld,\n", static_cast<long long>(r.iterations));
        std::fprintf(f, "      \"real_time\": %s,\n", JsonNumber(r.realTime).c_str());
        std::fprintf(f, "      \"cpu_time\": %s,\n", JsonNumber(r.cpuTime).c_str());
        // The last member that is always present, so it ends without a comma; counters and the
        // label each bring their own in front.
        std::fprintf(f, "      \"time_unit\": \"%s\"", r.unit.c_str());
        for (const auto& [key, value] : r.counters) {
            std::fprintf(f, ",\n      %s: %s", JsonString(key).c_str(), JsonNumber(value).c_str());
        }
        if (!r.label.empty())
            std::fprintf(f, ",\n      \"label\": %s", JsonString(r.label).c_str());
        std::fprintf(f, "\n    }%s\n", i + 1 < rows.size() ? "," : "");
    }
    std::fprintf(f, "  ]\n}\n");
}

void WriteConsoleHeader(std::FILE* f) {
    // Each 15-wide time column matches a 12-wide number, a space and a 2-wide unit in
    // WriteConsole.
    std::fprintf(f, "%-40s %15s %15s %12s UserCounters...\n", "Benchmark", "Time", "CPU",
                 "Iterations");
}

void WriteConsole(std::FILE* f, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        if (!r.error.empty()) {
            std::fprintf(f, "%-40s ERROR OCCURRED: '%s'\n", r.name.c_str(), r.error.c_str());
            continue;
        }
        bool percent = r.aggregateName == "cv";
        // A cv of 0.05 prints as 5.000 %. Only the two times are scaled; counters in that row
        // print as fractions.
        double scale = percent ? 100 : 1;
        const char* unit = percent ? "%" : r.unit.c_str();
        std::fprintf(f, "%-40s %12.3f %-2s %12.3f %-2s %12lld", r.name.c_str(), r.realTime * scale,
                     unit, r.cpuTime * scale, unit, static_cast<long long>(r.iterations));
        for (const auto& [key, value] : r.counters) {
            std::fprintf(f, " %s=%g", key.c_str(), value);
        }
        if (!r.label.empty()) std::fprintf(f, " %s", r.label.c_str());
        std::fprintf(f, "\n");
    }
}

// Runs one case with all its repetitions and returns the rows to report.
std::vector<Row> RunFamily(const internal::Benchmark& b, int family) {
    // The suffix is for reports only; the filter is matched against the bare name.
    std::string name = b.name_ + (b.manualTime_ ? "/manual_time" : "");
    std::vector<Row> reps;
    Measured m;
    int64_t iterations = FindIterations(b, m);
    reps.push_back(MakeRow(b, name, family, 0, m));
    // Stops after the first failure, so only the last row can hold an error, which is why checking
    // back() below is enough.
    for (int rep = 1; rep < options.repetitions && m.error.empty(); rep++) {
        m = RunOnce(b, iterations);
        reps.push_back(MakeRow(b, name, family, rep, m));
    }
    std::vector<Row> rows;
    // A single repetition yields no aggregates, so its row is kept even when only aggregates were
    // asked for.
    if (!options.aggregatesOnly || options.repetitions == 1) rows = reps;
    if (options.repetitions > 1 && reps.back().error.empty()) {
        std::vector<Row> agg = Aggregates(reps);
        rows.insert(rows.end(), agg.begin(), agg.end());
    }
    return rows;
}

}  // namespace

// Asked by the range-for loop before each pass; the iterator's ++ does the counting. An error
// therefore ends the loop at the next check.
bool State::KeepRunning() {
    return done_ < max_ && error_.empty();
}

// The message must not be null or empty, as an empty error_ means no error. This doesn't leave the
// case's function; the case has to return or break itself.
void State::SkipWithError(const char* message) {
    error_ = message;
}

namespace internal {

// Returns the same object so that UseManualTime and Unit can be chained on it. They run after
// registration, which works because the registry holds pointers.
Benchmark* RegisterBenchmarkInternal(Benchmark* b) {
    Registry().push_back(b);
    return b;
}

}  // namespace internal

void Initialize(int* argc, char** argv) {
    options.executable = *argc > 0 ? argv[0] : "";
    // argv[0] stays. Unknown arguments move down in place, in order, for
    // ReportUnrecognizedArguments; kept never passes i, so nothing unread is overwritten.
    int kept = 1;
    for (int i = 1; i < *argc; i++) {
        if (!TakeFlag(argv[i])) argv[kept++] = argv[i];
    }
    *argc = kept;
}

// Call after Initialize, which has removed the known flags, so whatever follows argv[0] is
// unknown.
bool ReportUnrecognizedArguments(int argc, char** argv) {
    for (int i = 1; i < argc; i++) std::fprintf(stderr, "unrecognized argument: %s\n", argv[i]);
    return argc > 1;
}

size_t RunSpecifiedBenchmarks() {
    // A malformed pattern throws std::regex_error here, before any case runs.
    std::regex filter(options.filter);
    std::vector<Row> rows;
    size_t ran = 0;
    int family = 0;
    bool json = options.format == "json";
    if (!json) WriteConsoleHeader(stdout);
    for (internal::Benchmark* b : Registry()) {
        // Matches anywhere in the name: "Copy" also selects BM_PlainCopyGrid. Cases filtered out
        // don't use up a family number.
        if (!std::regex_search(b->name_, filter)) continue;
        std::vector<Row> family_rows = RunFamily(*b, family++);
        ran++;
        if (!json) {
            std::vector<Row> shown;
            for (const Row& r : family_rows) {
                // Narrows the console only; the rows kept for the JSON file still include the
                // repetitions.
                if (!options.displayAggregatesOnly || r.aggregate || options.repetitions == 1)
                    shown.push_back(r);
            }
            WriteConsole(stdout, shown);
            // Flushed after each family so that results appear while later cases are still
            // running.
            std::fflush(stdout);
        }
        rows.insert(rows.end(), family_rows.begin(), family_rows.end());
    }
    if (json) WriteJson(stdout, rows);
    // Written in addition to the report on stdout, whichever format that has.
    if (!options.out.empty()) {
        if (std::FILE* f = std::fopen(options.out.c_str(), "w")) {
            WriteJson(f, rows);
            std::fclose(f);
        }
    }
    return ran;
}

// Nothing needs releasing; it exists so that a main written for the library builds unchanged.
void Shutdown() {}

}  // namespace benchmark

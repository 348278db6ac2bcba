#!/usr/bin/env bash
# The reliability checks: the whole native test suite under AddressSanitizer
# and UBSan (the asan preset), then every fuzz target of the fuzz preset for
# a bounded time over a scratch copy of its committed corpus. Ends with one
# line summing both: "N passed, N failed".
#   QUILLOX_BUILD_ROOT  where the build folders go (default: build)
#   FUZZ_SECONDS        how long each fuzz target runs (default: 30)
#   RELIABILITY_SUITES  which of "asan fuzz" to run (default: both)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build_root=${QUILLOX_BUILD_ROOT:-build}
fuzz_seconds=${FUZZ_SECONDS:-30}
suites=${RELIABILITY_SUITES:-asan fuzz}
jobs=$(nproc 2>/dev/null || echo 4)

bash tools/install-deps.sh

passed=0
failed=0
summary=()
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Configures and builds a preset into its folder; the log is kept on failure.
build_preset() {
    local preset=$1 dir=$2 log=$scratch/$1-build.log
    if cmake --preset "$preset" -B "$dir" >"$log" 2>&1 &&
        cmake --build "$dir" -j"$jobs" ${3:+--target $3} >>"$log" 2>&1; then
        return 0
    fi
    tail -60 "$log"
    echo "=== $preset: build failed"
    return 1
}

run_sanitized_suite() {
    local dir=$build_root/asan log=$scratch/asan-test.log line bad total
    echo "=== asan: the native test suite under AddressSanitizer and UBSan"
    if ! build_preset asan "$dir"; then
        failed=$((failed + 1))
        summary+=("asan: build failed")
        return
    fi
    # halt_on_error: the first finding fails its test, with its report.
    (cd "$dir" && ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --output-on-failure -j"$jobs" --timeout 900) >"$log" 2>&1 || true
    if ! grep -q 'tests passed, 0 tests failed' "$log"; then
        grep -v -E '^ *Start +[0-9]+:|Test +#[0-9]+: .* Passed' "$log" | tail -300
    fi
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 || true)
    if [ -z "$line" ]; then
        failed=$((failed + 1))
        summary+=("asan: no test result")
        return
    fi
    bad=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    summary+=("asan: $((total - bad)) of $total tests passed")
}

# One fuzz target for fuzz_seconds; a crash, leak, timeout or failed
# property stops it with a non-zero status and leaves the input in
# <build>/fuzz/found/<reader>/.
run_fuzz_target() {
    local exe=$1 reader dir log stats found
    reader=${exe##*/fuzz_}
    dir=$scratch/corpus-$reader
    log=$scratch/fuzz-$reader.log
    found=$build_root/fuzz/found/$reader
    mkdir -p "$dir" "$found"
    cp fuzz/corpus/"$reader"/* "$dir"/
    if "$exe" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$found/" -print_final_stats=1 "$dir" >"$log" 2>&1; then
        stats=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
        passed=$((passed + 1))
        summary+=("fuzz_$reader: clean, ${stats:-?} executions in ${fuzz_seconds} s")
        return
    fi
    grep -E 'ERROR|runtime error|property failed|SUMMARY|Test unit written' "$log" | head -20
    failed=$((failed + 1))
    summary+=("fuzz_$reader: FAILED, the input is in $found")
}

run_fuzzers() {
    local dir=$build_root/fuzz exe targets
    echo "=== fuzz: each target for ${fuzz_seconds} s"
    targets=$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//' | tr '\n' ' ')
    # shellcheck disable=SC2086
    if ! build_preset fuzz "$dir" "$targets"; then
        failed=$((failed + 1))
        summary+=("fuzz: build failed")
        return
    fi
    for exe in $targets; do
        run_fuzz_target "$dir/fuzz/$exe"
    done
}

case " $suites " in *" asan "*) run_sanitized_suite ;; esac
case " $suites " in *" fuzz "*) run_fuzzers ;; esac

echo "=== reliability summary"
printf '  %s\n' "${summary[@]}"
echo "reliability: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

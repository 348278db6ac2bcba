# Sourced by the test scripts: the job count, building a preset, counting
# CTest results into the totals, the sanitized suite and the fuzz runs.
# The caller sets build_root and may read passed, failed and summary.

jobs=$(nproc)
passed=0
failed=0
summary=()

# Every sanitized run: the first finding fails its test, with its report.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# build_preset PRESET DIR [TARGET...]: configures and builds; on failure
# shows the end of the log and returns 1.
build_preset() {
    local preset=$1 dir=$2 log targets=()
    shift 2
    [ $# -eq 0 ] || targets=(--target "$@")
    log=$(mktemp)
    if cmake --preset "$preset" -B "$dir" >"$log" 2>&1 &&
        cmake --build "$dir" -j"$jobs" "${targets[@]}" >>"$log" 2>&1; then
        rm -f "$log"
        return 0
    fi
    tail -60 "$log"
    echo "=== $preset: build failed"
    rm -f "$log"
    return 1
}

# count_ctest LOG NAME: adds the counts of a ctest run to the totals and a
# line to the summary; a run without a result line counts as one failure.
count_ctest() {
    local log=$1 name=$2 line total bad
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 || true)
    if [ -z "$line" ]; then
        failed=$((failed + 1))
        summary+=("$name: no test result")
        return
    fi
    bad=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    summary+=("$name: $((total - bad)) of $total tests passed")
}

# build_suite PRESET: builds the preset; a suite that does not build
# counts as one failure.
build_suite() {
    local preset=$1
    echo "=== $preset: building"
    build_preset "$preset" "$build_root/$preset" && return 0
    failed=$((failed + 1))
    summary+=("$preset: build failed")
    return 1
}

# test_suite PRESET LOG: runs the built preset's tests into LOG, touching no
# totals, so it may run in the background.
test_suite() {
    (cd "$build_root/$1" && ctest --output-on-failure -j"$jobs" --timeout 900) >"$2" 2>&1 || true
}

# report_suite PRESET LOG: shows what failed in LOG and adds its counts.
report_suite() {
    local preset=$1 log=$2
    echo "=== $preset: tests"
    if ! grep -q 'tests passed, 0 tests failed' "$log"; then
        grep -v -E '^ *Start +[0-9]+:|Test +#[0-9]+: .* Passed' "$log" | tail -300
    fi
    grep -E 'tests passed, [0-9]+ tests? failed|Total Test time' "$log" || true
    count_ctest "$log" "$preset"
    rm -f "$log"
}

# run_suite PRESET: builds the preset and runs its tests.
run_suite() {
    local log
    build_suite "$1" || return 0
    log=$(mktemp)
    test_suite "$1" "$log"
    report_suite "$1" "$log"
}

# run_fuzz_target EXE SECONDS RESULT: one fuzz target over a scratch copy of
# its corpus; a crash, leak, timeout or failed property stops it with a
# non-zero status and leaves the input in <build>/fuzz/found/<reader>/.
# Writes "passed" or "failed", its summary line and what it found to RESULT,
# touching no totals, so targets may run side by side.
run_fuzz_target() {
    local exe=$1 seconds=$2 result=$3 reader dir log stats found
    reader=${exe##*/fuzz_}
    dir=$(mktemp -d)
    log=$dir.log
    found=$build_root/fuzz/found/$reader
    mkdir -p "$found"
    cp fuzz/corpus/"$reader"/* "$dir"/
    if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$found/" -print_final_stats=1 "$dir" >"$log" 2>&1; then
        stats=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
        {
            echo passed
            echo "fuzz_$reader: clean, ${stats:-?} executions in $seconds s"
        } >"$result"
    else
        {
            echo failed
            echo "fuzz_$reader: FAILED, the input is in $found"
            grep -E 'ERROR|runtime error|property failed|SUMMARY|Test unit written' "$log" | head -20
        } >"$result"
    fi
    rm -rf "$dir" "$log"
}

# run_fuzzers SECONDS: every fuzz target of the fuzz preset, each for
# SECONDS, as many side by side as there are cores.
run_fuzzers() {
    local seconds=$1 dir=$build_root/fuzz results i targets batch=()
    echo "=== fuzz: each target for $seconds s"
    # mapfile, not read: read answers 1 at the end of a line without its
    # newline, which ended the whole script under set -e.
    mapfile -t targets < <(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
    if ! build_preset fuzz "$dir" "${targets[@]}"; then
        failed=$((failed + 1))
        summary+=("fuzz: build failed")
        return
    fi
    results=$(mktemp -d)
    # Every target runs for the same time, so batches of one per core keep
    # the cores as busy as a pool would.
    for i in "${!targets[@]}"; do
        run_fuzz_target "$dir/fuzz/${targets[$i]}" "$seconds" "$results/$i" &
        batch+=($!)
        if [ "${#batch[@]}" -ge "$jobs" ]; then
            wait "${batch[@]}" || true
            batch=()
        fi
    done
    [ "${#batch[@]}" -eq 0 ] || wait "${batch[@]}" || true
    for i in "${!targets[@]}"; do
        if [ "$(head -1 "$results/$i" 2>/dev/null)" = passed ]; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1))
            tail -n +3 "$results/$i" 2>/dev/null || true
        fi
        summary+=("$(sed -n 2p "$results/$i" 2>/dev/null || echo "${targets[$i]}: no result")")
    done
    rm -rf "$results"
}

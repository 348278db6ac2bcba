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

# run_suite PRESET: builds the preset and runs its tests; a suite that does
# not build counts as one failure.
run_suite() {
    local preset=$1 dir=$build_root/$1 log
    echo "=== $preset"
    if ! build_preset "$preset" "$dir"; then
        failed=$((failed + 1))
        summary+=("$preset: build failed")
        return
    fi
    log=$(mktemp)
    (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 900) >"$log" 2>&1 || true
    if ! grep -q 'tests passed, 0 tests failed' "$log"; then
        grep -v -E '^ *Start +[0-9]+:|Test +#[0-9]+: .* Passed' "$log" | tail -300
    fi
    grep -E 'tests passed, [0-9]+ tests? failed' "$log" || true
    count_ctest "$log" "$preset"
    rm -f "$log"
}

# run_fuzz_target EXE SECONDS: one fuzz target over a scratch copy of its
# corpus; a crash, leak, timeout or failed property stops it with a non-zero
# status and leaves the input in <build>/fuzz/found/<reader>/.
run_fuzz_target() {
    local exe=$1 seconds=$2 reader dir log stats found
    reader=${exe##*/fuzz_}
    dir=$(mktemp -d)
    log=$dir.log
    found=$build_root/fuzz/found/$reader
    mkdir -p "$found"
    cp fuzz/corpus/"$reader"/* "$dir"/
    if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$found/" -print_final_stats=1 "$dir" >"$log" 2>&1; then
        stats=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
        passed=$((passed + 1))
        summary+=("fuzz_$reader: clean, ${stats:-?} executions in $seconds s")
    else
        grep -E 'ERROR|runtime error|property failed|SUMMARY|Test unit written' "$log" | head -20
        failed=$((failed + 1))
        summary+=("fuzz_$reader: FAILED, the input is in $found")
    fi
    rm -rf "$dir" "$log"
}

# run_fuzzers SECONDS: every fuzz target of the fuzz preset in turn.
run_fuzzers() {
    local seconds=$1 dir=$build_root/fuzz exe targets
    echo "=== fuzz: each target for $seconds s"
    # mapfile, not read: read answers 1 at the end of a line without its
    # newline, which ended the whole script under set -e.
    mapfile -t targets < <(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
    if ! build_preset fuzz "$dir" "${targets[@]}"; then
        failed=$((failed + 1))
        summary+=("fuzz: build failed")
        return
    fi
    for exe in "${targets[@]}"; do
        run_fuzz_target "$dir/fuzz/$exe" "$seconds"
    done
}

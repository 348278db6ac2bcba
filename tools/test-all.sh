#!/usr/bin/env bash
# Installs what is needed, builds the native and the windows preset and runs
# every test suite: the native tests directly, the Win32 ones under Wine on a
# private Xvfb with a throw-away Wine prefix. Ends with one line summing all
# suites: "N passed, N failed".
#   QUILLOX_BUILD_ROOT  where the build folders go (default: build)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build_root=${QUILLOX_BUILD_ROOT:-build}
jobs=$(nproc 2>/dev/null || echo 4)

bash tools/install-deps.sh

passed=0
failed=0

# Adds the counts of a ctest run (its log in $1) to the totals.
count_ctest() {
    local line total bad
    line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -1 || true)
    if [ -z "$line" ]; then
        failed=$((failed + 1))
        return
    fi
    bad=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
}

# Configures, builds and tests one preset; a suite that does not build
# counts as one failure.
run_suite() {
    local preset=$1 dir=$build_root/$1 log
    log=$(mktemp)
    echo "=== $preset"
    if ! cmake --preset "$preset" -B "$dir" >"$log" 2>&1 ||
        ! cmake --build "$dir" -j"$jobs" >>"$log" 2>&1; then
        tail -50 "$log"
        echo "=== $preset: build failed"
        failed=$((failed + 1))
        rm -f "$log"
        return
    fi
    (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 900) >"$log" 2>&1 || true
    if ! grep -q 'tests passed, 0 tests failed' "$log"; then
        grep -v -E '^ *Start +[0-9]+:|Test +#[0-9]+: .* Passed' "$log" | tail -300
    fi
    grep -E 'tests passed, [0-9]+ tests? failed' "$log" || true
    count_ctest "$log"
    rm -f "$log"
}

# A free display number for the private X server.
free_display() {
    local n
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            echo ":$n"
            return
        fi
    done
    echo "test-all: no free X display" >&2
    exit 1
}

wine_prefix=$(mktemp -d /tmp/quillox-wine.XXXXXX)
export QUILLOX_WINEPREFIX=$wine_prefix/prefix
DISPLAY=$(free_display)
export DISPLAY
cleanup() {
    WINEPREFIX=$QUILLOX_WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
    bash "$root/tools/xvfb.sh" stop "$DISPLAY" || true
    rm -rf "$wine_prefix"
}
trap cleanup EXIT
bash tools/xvfb.sh start "$DISPLAY"
# Prepare the prefix once, before any test's clock runs.
bash tools/wine-run.sh cmd /c exit

# Each fuzz target for a bounded time (the asan suite ran above).
run_fuzz() {
    local log line
    log=$(mktemp)
    RELIABILITY_SUITES=fuzz bash tools/test-reliability.sh >"$log" 2>&1 || true
    sed -n '/=== fuzz/,$p' "$log"
    line=$(grep -E '^reliability: [0-9]+ passed, [0-9]+ failed' "$log" | tail -1 || true)
    if [ -z "$line" ]; then
        failed=$((failed + 1))
    else
        passed=$((passed + $(sed -E 's/^reliability: ([0-9]+) passed.*/\1/' <<<"$line")))
        failed=$((failed + $(sed -E 's/.* ([0-9]+) failed$/\1/' <<<"$line")))
    fi
    rm -f "$log"
}

run_suite native
run_suite windows
run_suite asan
run_fuzz

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

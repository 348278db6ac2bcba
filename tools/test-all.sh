#!/usr/bin/env bash
# Installs what is needed, builds the native, windows and asan presets and
# runs every test suite: the native tests directly, the Win32 ones under Wine,
# each on a private Xvfb display with a throw-away Wine prefix of its own
# (tools/wine-test.sh), the native ones again under the sanitizers; then each
# fuzz target for a bounded time. The Win32 suite runs its tests side by
# side but beside no build or fuzz target: its tests drive the window with
# real mouse and keyboard input, which a machine loaded to the full may
# deliver late. The fuzz targets run side by side. Ends with one line summing
# all suites: "N passed, N failed".
#   QUILLOX_BUILD_ROOT     where the build folders go (default: build)
#   FUZZ_SECONDS           how long each fuzz target runs (default: 30)
#   QUILLOX_TEST_DISPLAYS  the X displays the Win32 tests may take (see
#                          tools/wine-test.sh)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build_root=${QUILLOX_BUILD_ROOT:-build}
source tools/lib.sh

bash tools/install-deps.sh

# The template prefix that every test under Wine copies.
wine_prefix=$(mktemp -d /tmp/quillox-wine.XXXXXX)
export QUILLOX_WINEPREFIX=$wine_prefix/prefix
windows_pid=
windows_log=$wine_prefix/windows.log
cleanup() {
    if [ -n "$windows_pid" ]; then kill -- "-$windows_pid" 2>/dev/null || true; fi
    WINEPREFIX=$QUILLOX_WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$wine_prefix"
}
trap cleanup EXIT

# Prepared beside the first build, before any test's clock runs.
bash tools/wine-test.sh true >"$wine_prefix/prepare.log" 2>&1 &
prepare_pid=$!

windows_built=false
build_suite windows && windows_built=true

run_suite native
run_suite asan

if ! wait "$prepare_pid"; then
    cat "$wine_prefix/prepare.log"
    echo "=== windows: the Wine prefix could not be prepared"
fi
if $windows_built; then
    echo "=== windows"
    # A session of its own, so that an interrupted run can stop it whole.
    setsid bash -c 'cd "$1" && ctest --output-on-failure -j"$2" --timeout 900 >"$3" 2>&1' \
        _ "$build_root/windows" "$jobs" "$windows_log" &
    windows_pid=$!
    wait "$windows_pid" || true
    windows_pid=
    report_suite windows "$windows_log"
fi

run_fuzzers "${FUZZ_SECONDS:-30}"

echo "=== summary"
printf '  %s\n' "${summary[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

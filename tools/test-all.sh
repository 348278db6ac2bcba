#!/usr/bin/env bash
# Installs what is needed, builds the native, windows and asan presets and
# runs every test suite: the native tests directly, the Win32 ones under Wine
# on a private Xvfb with a throw-away Wine prefix, the native ones again under
# the sanitizers; then each fuzz target for a bounded time. Ends with one
# line summing all suites: "N passed, N failed".
#   QUILLOX_BUILD_ROOT  where the build folders go (default: build)
#   FUZZ_SECONDS        how long each fuzz target runs (default: 30)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build_root=${QUILLOX_BUILD_ROOT:-build}
source tools/lib.sh

bash tools/install-deps.sh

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

run_suite native
run_suite windows
run_suite asan
run_fuzzers "${FUZZ_SECONDS:-30}"

echo "=== summary"
printf '  %s\n' "${summary[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Builds quillox-bench natively (Release, Google Benchmark) and for Windows
# (run under Wine), runs both over the 4 MiB demo ROM (and demo images of 8,
# 16 and 32 MiB for the cost-per-MiB cases) and prints the tables of medians
# and ratios that bench/README.md shows. The JSON of both runs is kept in
# $BENCH_OUT.
#
#   bash tools/bench.sh            both runs
#   bash tools/bench.sh native     the native run only
#
# Environment: BENCH_BUILD (build-folder prefix, default build/bench),
# BENCH_OUT (default $BENCH_BUILD-results), BENCH_DISPLAY (the Xvfb display
# for Wine, default :94), QUILLOX_WINEPREFIX (see tools/wine-run.sh),
# BENCH_FLAGS (extra benchmark flags, e.g. --benchmark_filter=Open).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
which=${1:-all}
build=${BENCH_BUILD:-build/bench}
out=${BENCH_OUT:-$build-results}
display=${BENCH_DISPLAY:-:94}
source tools/lib.sh
flags=(--benchmark_repetitions=9 --benchmark_min_time=0.2
       --benchmark_report_aggregates_only=true --benchmark_format=json)
read -r -a extra <<<"${BENCH_FLAGS:-}"
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d /tmp/quillox-bench.XXXXXX)
started_x=no
cleanup() {
    [ "$started_x" = yes ] && tools/xvfb.sh stop "$display"
    rm -rf "$work"
}
trap cleanup EXIT

echo "bench: native build in $build-native" >&2
cmake --preset native -B "$build-native" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build-native" -j"$jobs" --target quillox-bench quillox-demo-rom >/dev/null
"$build-native/tools/quillox-demo-rom" "$work/demo.bin" >/dev/null
# The larger images of the cost-per-MiB cases, beside the scratch files.
for mib in 8 16 32; do
    "$build-native/tools/quillox-demo-rom" "$work/demo-${mib}mib.bin" "$mib" >/dev/null
done

echo "bench: native run" >&2
"$build-native/bench/quillox-bench" --rom="$work/demo.bin" --dir="$work" "${flags[@]}" \
    ${extra[@]+"${extra[@]}"} >"$out/native.json"
wine_json=
if [ "$which" != native ]; then
    echo "bench: Windows build in $build-windows" >&2
    cmake --preset windows -B "$build-windows" >/dev/null
    cmake --build "$build-windows" -j"$jobs" --target quillox-bench >/dev/null
    if ! DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
        tools/xvfb.sh start "$display"
        started_x=yes
    fi
    echo "bench: Wine run on $display" >&2
    DISPLAY=$display tools/wine-run.sh "$build-windows/bench/quillox-bench.exe" \
        "--rom=Z:${work//\//\\}\\demo.bin" "--dir=Z:${work//\//\\}" "${flags[@]}" \
        ${extra[@]+"${extra[@]}"} | tr -d '\r' >"$out/wine.json"
    wine_json=$out/wine.json
fi
python3 bench/table.py "$out/native.json" $wine_json

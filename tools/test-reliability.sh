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
suites=${RELIABILITY_SUITES:-asan fuzz}
source tools/lib.sh

bash tools/install-deps.sh

case " $suites " in *" asan "*) run_suite asan ;; esac
case " $suites " in *" fuzz "*) run_fuzzers "${FUZZ_SECONDS:-30}" ;; esac

echo "=== reliability summary"
printf '  %s\n' "${summary[@]}"
echo "reliability: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

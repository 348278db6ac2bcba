#!/usr/bin/env bash
# Fails when a tracked C++ source is not formatted as the repository's
# .clang-format says, naming each place.
#   check-format.sh [ROOT]   (default: the repository holding this script)
set -euo pipefail

root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
    echo "check-format: no tracked sources in $root" >&2
    exit 1
fi
clang-format --dry-run -Werror "${files[@]}"
echo "check-format: ${#files[@]} sources formatted"

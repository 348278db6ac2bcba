#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, or
# when the portable core includes <windows.h>. Layers bottom-up:
# rom < gfx < io < edit < cli, ui < app; res/ belongs to the window (ui);
# cli/ and the window never include each other. tests/, bench/, fuzz/ and
# tools/ may include anything.
#   check-layers.sh [ROOT]   (default: the repository holding this script)
set -euo pipefail

root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}

rank() {
    case $1 in
    rom) echo 0 ;;
    gfx) echo 1 ;;
    io) echo 2 ;;
    edit) echo 3 ;;
    cli | ui | res) echo 4 ;;
    app) echo 5 ;;
    *) echo -1 ;;
    esac
}

side() {
    case $1 in
    cli) echo cli ;;
    ui | res) echo window ;;
    *) echo none ;;
    esac
}

bad=0
report() {
    echo "$1: $2" >&2
    bad=$((bad + 1))
}

while IFS= read -r -d '' file; do
    rel=${file#"$root"/}
    own=${rel%%/*}
    while IFS= read -r line; do
        header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*/\1/' <<<"$line")
        if [ "$header" = windows.h ] && [ "$(rank "$own")" -le 4 ] && [ "$(side "$own")" != window ]; then
            report "$rel" "the portable core includes <windows.h>"
            continue
        fi
        target=${header%%/*}
        [ "$target" = "$header" ] && continue
        [ "$(rank "$target")" -lt 0 ] && continue
        if [ "$(rank "$target")" -gt "$(rank "$own")" ]; then
            report "$rel" "includes $header of a layer above $own/"
        elif [ "$(side "$own")" != none ] && [ "$(side "$target")" != none ] &&
            [ "$(side "$own")" != "$(side "$target")" ]; then
            report "$rel" "includes $header: cli/ and the window never include each other"
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$file" || true)
done < <(find "$root/rom" "$root/gfx" "$root/io" "$root/edit" "$root/cli" "$root/ui" \
    "$root/res" "$root/app" \( -name '*.cpp' -o -name '*.h' -o -name '*.rc' \) -type f \
    -print0 2>/dev/null)

if [ "$bad" -gt 0 ]; then
    echo "check-layers: $bad include(s) against the layers" >&2
    exit 1
fi
echo "check-layers: every include goes to its own layer or one below"

#!/usr/bin/env bash
# Fails when a layer's library refers to a symbol that only a layer above
# it defines, or when the command-line tool carries the window's state.
# Libraries are given bottom-up, the tool last:
#   check-links.sh LAYER=LIB... TOOL=EXE
set -euo pipefail

window_state='fbuf showbuf prevbuf mousex mousey mousedown curCol'

names=()
libs=()
for arg in "$@"; do
    names+=("${arg%%=*}")
    libs+=("${arg#*=}")
done
last=$((${#libs[@]} - 1))

# The symbols a file defines outright (weak and common ones are left out:
# inline functions and templates are defined wherever they are used).
defined() { nm -g --defined-only "$1" 2>/dev/null | awk '$2 ~ /^[TDBR]$/ {print $3}' | sort -u; }
undefined() { nm -g -u "$1" 2>/dev/null | awk '{print $NF}' | sort -u; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for i in $(seq 0 $((last - 1))); do
    defined "${libs[$i]}" >"$scratch/$i.def"
    undefined "${libs[$i]}" >"$scratch/$i.undef"
done

bad=0
for i in $(seq 0 $((last - 1))); do
    for j in $(seq $((i + 1)) $((last - 1))); do
        while IFS= read -r symbol; do
            echo "${names[$i]}: refers to $(c++filt "$symbol"), defined only in ${names[$j]} above it" >&2
            bad=$((bad + 1))
        done < <(comm -12 "$scratch/$i.undef" "$scratch/$j.def")
    done
done

tool=${libs[$last]}
for name in $window_state; do
    if nm -C --defined-only "$tool" | awk '{print $NF}' | grep -qx "$name"; then
        echo "${names[$last]}: carries the window's $name" >&2
        bad=$((bad + 1))
    fi
done

if [ "$bad" -gt 0 ]; then
    echo "check-links: $bad link(s) against the layers" >&2
    exit 1
fi
echo "check-links: every layer links only what lies below it; the tool carries no window state"

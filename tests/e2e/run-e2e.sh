#!/usr/bin/env bash
# End-to-end: drives the built editor from outside, as a user does, with X
# input on $DISPLAY: Ctrl+O and the Open dialog, a click in the group list,
# a colour, a stroke on the canvas, Alt+S and Yes, a screenshot, Alt+F5 and
# Yes. Then checks the screenshot's canvas and preview and the ROM's bytes.
#   run-e2e.sh EDITOR.exe E2E-TOOL.exe
set -euo pipefail

editor=$(realpath "$1")
tool=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_run=$here/../../tools/wine-run.sh
work=$(mktemp -d /tmp/quillox-e2e.XXXXXX)
editor_pid=
cleanup() {
    [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

dos() { echo "Z:${1//\//\\}"; }
fail() {
    echo "e2e: $*" >&2
    import -window root "$work/failure.png" 2>/dev/null &&
        cp "$work/failure.png" "${QUILLOX_E2E_FAILSHOT:-/tmp/quillox-e2e-failure.png}" &&
        echo "e2e: screen saved in ${QUILLOX_E2E_FAILSHOT:-/tmp/quillox-e2e-failure.png}" >&2
    exit 1
}
# Waits until a window titled exactly $1 is visible (or, with "gone", until
# it is not).
wait_window() {
    local title=$1 want=${2:-shown}
    for _ in $(seq 200); do
        if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
            [ "$want" = shown ] && return 0
        else
            [ "$want" = gone ] && return 0
        fi
        sleep 0.05
    done
    fail "window '$title' not $want"
}
# Position of a named point from the tool's locate output.
at() { awk -v n="$1" '$1 == n { print $2, $3 }' "$work/where"; }

"$wine_run" "$tool" make "$(dos "$work/e2e.bin")"
size_before=$(stat -c %s "$work/e2e.bin")

# Started from the ROM's folder, so the Open dialog starts there.
(cd "$work" && exec "$wine_run" "$editor") &
editor_pid=$!
wait_window "Quillox Art Editor"
"$wine_run" "$tool" locate >"$work/where" || fail "cannot locate the controls"

# Keys go to the focused X window; the pointer over the window gives it focus.
# shellcheck disable=SC2046
xdotool mousemove $(at status)
sleep 0.2
xdotool key ctrl+o
wait_window "Load a Quillox Rom"
xdotool type --delay 20 "e2e.bin"
xdotool key Return
wait_window "Load a Quillox Rom" gone

# shellcheck disable=SC2046
xdotool mousemove $(at group) click 1
sleep 0.3
# shellcheck disable=SC2046
xdotool mousemove $(at colour) click 1
sleep 0.3
# shellcheck disable=SC2046
xdotool mousemove $(at stroke0) mousedown 1
for i in 1 2 3 4; do
    # shellcheck disable=SC2046
    xdotool mousemove $(at stroke$i)
    sleep 0.05
done
xdotool mouseup 1
# shellcheck disable=SC2046
xdotool mousemove $(at status)
sleep 0.3

xdotool key alt+s
wait_window "Question"
xdotool key Return
wait_window "Question" gone
for _ in $(seq 100); do
    [ "$(stat -c %s "$work/e2e.bin")" -gt "$size_before" ] && break
    sleep 0.05
done
sleep 0.3

import -window root "$work/shot.png"
convert "$work/shot.png" -depth 8 "ppm:$work/shot.ppm"
shot_ok=0
"$wine_run" "$tool" shot "$(dos "$work/shot.ppm")" || shot_ok=$?

xdotool key alt+F5
wait_window "Quillox art Editor"
xdotool key Return
wait_window "Quillox art Editor" gone

editor_rc=0
wait "$editor_pid" || editor_rc=$?
editor_pid=
[ "$editor_rc" -eq 0 ] || fail "the editor exited with $editor_rc"
[ "$shot_ok" -eq 0 ] || fail "the screenshot differs from the expected canvas and preview"
"$wine_run" "$tool" rom "$(dos "$work/e2e.bin")" || fail "the saved ROM differs from the expected"
echo "e2e: passed"

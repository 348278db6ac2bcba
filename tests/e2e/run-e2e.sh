#!/usr/bin/env bash
# End-to-end: drives the built editor from outside, as a user does, with X
# input on $DISPLAY: Ctrl+O and the Open dialog, a click in the group list,
# a colour, a stroke on the canvas, Alt+S and Yes, a screenshot; Alt+B and
# the Save box (the exported bitmap is checked), then the bitmap changed as
# a paint program would, Shift+B, "Import Palette", Browse and the Open box,
# OK and Yes to writing the palette, a screenshot, Alt+S and Yes; Alt+F5 and
# Yes. Then checks the ROM's bytes.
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
# True when a window titled exactly $1 is visible. xdotool matches names
# without regard to case, and the exit question "Quillox art Editor" would
# match the main window.
visible() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && return 0
    done
    return 1
}
# Waits until a window titled exactly $1 is visible (or, with "gone", until
# it is not).
wait_window() {
    local title=$1 want=${2:-shown}
    for _ in $(seq 200); do
        if visible "$title"; then
            [ "$want" = shown ] && return 0
        else
            [ "$want" = gone ] && return 0
        fi
        sleep 0.05
    done
    fail "window '$title' not $want"
}
# Waits for the message box titled $1 and checks its text is $2.
expect_box() {
    wait_window "$1"
    local text
    text=$("$wine_run" "$tool" text "$1" | tr -d '\r') || fail "cannot read the box '$1'"
    [ "$text" = "$2" ] || fail "box '$1' says '$text', expected '$2'"
}
# Waits until the ROM file is larger than $1 bytes.
wait_growth() {
    for _ in $(seq 100); do
        [ "$(stat -c %s "$work/e2e.bin")" -gt "$1" ] && return 0
        sleep 0.05
    done
    fail "the ROM did not grow beyond $1 bytes"
}
# Waits until the editor has finished the command it is running.
wait_idle() { "$wine_run" "$tool" idle || fail "the editor does not answer"; }
# Position of a named point from the tool's locate output (file $2).
at() { awk -v n="$1" '$1 == n { print $2, $3 }' "$work/${2:-where}"; }
click() {
    # shellcheck disable=SC2046
    xdotool mousemove $(at "$@") click 1
}
# Alt+S, and Yes to saving at the end of the file.
save_at_end() {
    local size
    size=$(stat -c %s "$work/e2e.bin")
    xdotool key alt+s
    expect_box "Question" "Would you like to put this art at the end of the file? (Better)"
    xdotool key Return
    wait_window "Question" gone
    wait_growth "$size"
    wait_idle
}
# Compares the screen with what the window should show at stage $1.
check_shot() {
    sleep 0.3
    import -window root "$work/shot-$1.png"
    convert "$work/shot-$1.png" -depth 8 "ppm:$work/shot-$1.ppm"
    "$wine_run" "$tool" shot "$(dos "$work/shot-$1.ppm")" "$1" ||
        fail "the screenshot after the $1 differs from the expected window"
}

"$wine_run" "$tool" make "$(dos "$work/e2e.bin")"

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

click group
sleep 0.3
click colour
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

save_at_end
check_shot stroke
first_size=$(stat -c %s "$work/e2e.bin")

# Export: the Save box completes the typed name with its default extension.
xdotool key alt+b
wait_window "Export a Bitmap File"
xdotool type --delay 20 "$(dos "$work/frame")"
xdotool key Return
wait_window "Export a Bitmap File" gone
wait_idle
[ -f "$work/frame.bmp" ] || fail "no bitmap exported as frame.bmp"
"$wine_run" "$tool" exported "$(dos "$work/frame.bmp")" ||
    fail "the exported bitmap differs from the expected"

# The frame changed in a paint program, imported back with its palette.
"$wine_run" "$tool" paint "$(dos "$work/painted.bmp")"
# shellcheck disable=SC2046
xdotool mousemove $(at status)
sleep 0.2
xdotool key shift+b
wait_window "Bitmap Importing Options"
"$wine_run" "$tool" locate-import >"$work/where-import" ||
    fail "cannot locate the bitmap import dialog's controls"
click palette where-import
click browse where-import
wait_window "Import a Bitmap File"
xdotool type --delay 20 "$(dos "$work/painted.bmp")"
xdotool key Return
wait_window "Import a Bitmap File" gone
sleep 0.2
click ok where-import
expect_box "Question" "Write palette to actual ROM?"
xdotool key Return
wait_window "Question" gone
wait_window "Bitmap Importing Options" gone
# shellcheck disable=SC2046
xdotool mousemove $(at status)
wait_idle
check_shot import

save_at_end

xdotool key alt+F5
wait_window "Quillox art Editor"
xdotool key Return
wait_window "Quillox art Editor" gone

editor_rc=0
wait "$editor_pid" || editor_rc=$?
editor_pid=
[ "$editor_rc" -eq 0 ] || fail "the editor exited with $editor_rc"
"$wine_run" "$tool" rom "$(dos "$work/e2e.bin")" "$first_size" || fail "the saved ROM differs from the expected"
echo "e2e: passed"

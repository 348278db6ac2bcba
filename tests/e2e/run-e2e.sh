#!/usr/bin/env bash
# End-to-end: drives the built editor from outside, as a user does, with X
# input on $DISPLAY: Ctrl+O and the Open dialog, a click in the group list,
# a colour, a stroke on the canvas, a click beside it and Ctrl+Z, the wheel
# down and up over the canvas, Alt+S and Yes, a screenshot; Alt+B and the Save box (the exported bitmap is
# checked), then the bitmap changed as a paint program would, Shift+B,
# "Import Palette", Browse and the Open box, OK and Yes to writing the
# palette, a screenshot, Alt+S and Yes; Alt+F5 and Yes. Then checks the
# ROM's bytes.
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
# shellcheck source=../support/x_windows.sh
source "$here/../support/x_windows.sh"
# Waits until the screen pixel at ($1, $2) has the colour RRGGBB $3.
wait_pixel() {
    for _ in $(seq 100); do
        [ "$(import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
            grep -o '#[0-9A-F]\{6\}')" = "#$3" ] && return 0
        sleep 0.05
    done
    fail "the pixel at ($1, $2) did not become #$3"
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
# Waits until the window titled $1 is shown and has the keyboard: in Windows
# it is the active window with the focus, and the X input focus is on one of
# the editor's windows, which hands keys on to the focus. Keys sent to a box
# that is visible but not yet active go astray, and so do keys sent while
# the X focus is still on a window just destroyed.
keys_to() {
    wait_window "$1"
    "$wine_run" "$tool" active "$1" || fail "'$1' does not take the keyboard"
    for _ in $(seq 200); do
        [ "$(xdotool getwindowfocus getwindowpid 2>/dev/null)" = "$editor_pid" ] && return 0
        sleep 0.05
    done
    fail "the X input focus is not on the editor's windows"
}
# Waits until the editor has finished the command it is running.
wait_idle() { "$wine_run" "$tool" idle || fail "the editor does not answer"; }
# Runs the tool's locate command $1 (arguments from $3 on) into the file $2,
# without the carriage returns that end its lines.
locate() {
    local out
    out=$("$wine_run" "$tool" "$1" "${@:3}") || return 1
    tr -d '\r' <<<"$out" >"$work/$2"
}
# Position of a named point from a locate output (file $2).
at() { awk -v n="$1" '$1 == n { print $2, $3 }' "$work/${2:-where}"; }
click() {
    # shellcheck disable=SC2046
    xdotool mousemove $(at "$@") click 1
}
# Answers the message box titled $1 with a click on its button $3 (yes, no,
# ok), after checking its text is $2 (unless $2 is empty). A click needs no
# keyboard focus, which the exit question, shown while the main window is
# destroyed, does not always get in X.
answer() {
    if [ -n "$2" ]; then expect_box "$1" "$2"; else wait_window "$1"; fi
    locate locate-box box "$1" || fail "cannot locate the buttons of '$1'"
    click "$3" box
    wait_window "$1" gone
}
# Alt+S, and Yes to saving at the end of the file.
save_at_end() {
    local size
    size=$(stat -c %s "$work/e2e.bin")
    keys_to "Quillox Art Editor"
    xdotool key alt+s
    answer "Question" "Would you like to put this art at the end of the file? (Better)" yes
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

# Started from the ROM's folder, as start-editor.sh starts it.
(cd "$work" && exec "$wine_run" "$editor") &
editor_pid=$!
wait_window "Quillox Art Editor"
locate locate where || fail "cannot locate the controls"

# The pointer stays over the window, so the Wine desktop keeps the X focus.
# shellcheck disable=SC2046
xdotool mousemove $(at status)
keys_to "Quillox Art Editor"
xdotool key ctrl+o
keys_to "Load a Quillox Rom"
# The whole path: the Open dialog starts in the folder last chosen in this
# Wine prefix while that folder exists, and only otherwise in the ROM's.
xdotool type --delay 20 "$(dos "$work/e2e.bin")"
xdotool key Return
wait_window "Load a Quillox Rom" gone

click group
sleep 0.3
click colour
sleep 0.3
# The editor reads the cursor when it handles the press or a move, so each
# point waits until its block shows the ink, or a slow editor would miss it.
ink=$(awk '$1 == "ink" { print $2 }' "$work/where")
# shellcheck disable=SC2046
xdotool mousemove $(at stroke0) mousedown 1
# shellcheck disable=SC2046
wait_pixel $(at block0) "$ink"
for i in 1 2 3 4; do
    # shellcheck disable=SC2046
    xdotool mousemove $(at stroke$i)
    # shellcheck disable=SC2046
    wait_pixel $(at block$i) "$ink"
done
xdotool mouseup 1
# A slip of the hand, and Ctrl+Z brings back what the frame showed there.
# shellcheck disable=SC2046
xdotool mousemove $(at slip) click 1
# shellcheck disable=SC2046
wait_pixel $(at slipblock) "$ink"
# shellcheck disable=SC2046
xdotool mousemove $(at status)
keys_to "Quillox Art Editor"
xdotool key ctrl+z
# shellcheck disable=SC2046
wait_pixel $(at slipblock) "$(awk '$1 == "slipwas" { print $2 }' "$work/where")"
# A notch of the wheel over the canvas scrolls it 8 art pixels down, past
# the frame, whichever control has the focus; a notch back shows the stroke.
# shellcheck disable=SC2046
xdotool mousemove $(at slip) click 5
# shellcheck disable=SC2046
wait_pixel $(at block0) C8C8C8
xdotool click 4
# shellcheck disable=SC2046
wait_pixel $(at block0) "$ink"
# shellcheck disable=SC2046
xdotool mousemove $(at status)
sleep 0.3

save_at_end
check_shot stroke
first_size=$(stat -c %s "$work/e2e.bin")

# Export: the Save box completes the typed name with its default extension.
keys_to "Quillox Art Editor"
xdotool key alt+b
keys_to "Export a Bitmap File"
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
keys_to "Quillox Art Editor"
xdotool key shift+b
wait_window "Bitmap Importing Options"
locate locate-import where-import || fail "cannot locate the bitmap import dialog's controls"
click palette where-import
click browse where-import
keys_to "Import a Bitmap File"
xdotool type --delay 20 "$(dos "$work/painted.bmp")"
xdotool key Return
wait_window "Import a Bitmap File" gone
sleep 0.2
click ok where-import
answer "Question" "Write palette to actual ROM?" yes
wait_window "Bitmap Importing Options" gone
# shellcheck disable=SC2046
xdotool mousemove $(at status)
wait_idle
check_shot import

save_at_end

keys_to "Quillox Art Editor"
xdotool key alt+F5
answer "Quillox art Editor" "" yes

editor_rc=0
wait "$editor_pid" || editor_rc=$?
editor_pid=
[ "$editor_rc" -eq 0 ] || fail "the editor exited with $editor_rc"
"$wine_run" "$tool" rom "$(dos "$work/e2e.bin")" "$first_size" || fail "the saved ROM differs from the expected"
echo "e2e: passed"

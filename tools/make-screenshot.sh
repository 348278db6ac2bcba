#!/usr/bin/env bash
# Writes docs/screenshot.png: the main window with the demo ROM open, frame 0
# of group $1 (default 3) at magnification 3, grid on; and, for the user's
# guide, docs/import-dialog.png: the bitmap import dialog showing that frame
# as the indexed PNG the command-line tool exports, and docs/frame-player.png:
# the frame player beside the main window, paused. Needs the windows build
# (with quillox-e2e-tool), the native demo ROM tool and quillox-art, and runs
# on a private Xvfb.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
group=${1:-3}
build_root=${QUILLOX_BUILD_ROOT:-build}
work=$(mktemp -d /tmp/quillox-shot.XXXXXX)
export DISPLAY=${QUILLOX_SHOT_DISPLAY:-:88}
cleanup() {
    [ -n "${editor_pid:-}" ] && kill "$editor_pid" 2>/dev/null || true
    bash tools/xvfb.sh stop "$DISPLAY"
    rm -rf "$work"
}
trap cleanup EXIT
bash tools/xvfb.sh start "$DISPLAY"

"$build_root/native/tools/quillox-demo-rom" "$work/quillox-demo.bin"
(cd "$work" && exec bash "$root/tools/wine-run.sh" "$root/$build_root/windows/quillox-art-editor.exe") &
editor_pid=$!

wait_for() {
    for _ in $(seq 200); do
        xdotool search --onlyvisible --name "^$1\$" 2>/dev/null && return 0
        sleep 0.05
    done
    echo "make-screenshot: no window '$1'" >&2
    exit 1
}
main=$(wait_for "Quillox Art Editor" | head -1)
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 8))
sleep 0.3
xdotool key ctrl+o
wait_for "Load a Quillox Rom" >/dev/null
xdotool type --delay 20 quillox-demo.bin
xdotool key Return
sleep 1
read -r gx gy < <(bash tools/wine-run.sh "$build_root/windows/quillox-e2e-tool.exe" locate "$group" |
    awk '$1 == "group" { print $2, $3 }')
xdotool mousemove "$gx" "$gy" click 1
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 8))
sleep 1
mkdir -p docs
import -window "$main" docs/screenshot.png
echo "make-screenshot: wrote docs/screenshot.png"

"$build_root/native/quillox-art" export "$work/quillox-demo.bin" "$work/frames" \
    --group "$group" --frame 0 >/dev/null
png=$(cd "$work/frames" && ls ./*.png | head -1)
xdotool key shift+b
dialog=$(wait_for "Bitmap Importing Options" | head -1)
sleep 0.3
# Browse has the focus when the dialog opens.
xdotool key space
wait_for "Import a Bitmap File" >/dev/null
xdotool type --delay 20 "frames\\${png#./}"
xdotool key Return
sleep 1
# Zoom 5: from Browse, the ninth tab stop is the selector's "+".
for _ in $(seq 9); do xdotool key Tab; done
for _ in 1 2 3; do
    xdotool key space
    sleep 0.2
done
sleep 0.5
import -window "$dialog" docs/import-dialog.png
echo "make-screenshot: wrote docs/import-dialog.png"
# Alt+F4 closes the dialog (the main window's Exit is Alt+F5).
xdotool key alt+F4
sleep 0.5

# The frame player: View > Play frames... through the keyboard (F10, then
# the third popup, then its fifth item), paused.
xdotool key F10 Right Right Down Down Down Down Down Return
player=$(wait_for "Play frames" | head -1)
sleep 0.5
read -r px py < <(bash tools/wine-run.sh "$build_root/windows/quillox-e2e-tool.exe" locate-player |
    awk '$1 == "pause" { print $2, $3 }')
xdotool mousemove "$px" "$py" click 1
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 8))
sleep 0.5
import -window "$player" docs/frame-player.png
echo "make-screenshot: wrote docs/frame-player.png"
xdotool key alt+F5
wait "$editor_pid" || true
editor_pid=

#!/usr/bin/env bash
# Installs what is needed, builds the editor and the demo ROM, writes the
# demo ROM to demo/quillox-demo.bin and starts the editor under Wine from
# demo/, so its Open dialog (Ctrl+O) starts there. The window shows on
# $DISPLAY; without one a private Xvfb is started (nothing to see, but the
# editor runs).
#   QUILLOX_WINEPREFIX  the Wine prefix to use (default build/wineprefix)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source tools/lib.sh

bash tools/install-deps.sh

echo "start-editor: building"
cmake --preset windows >/dev/null
cmake --build build/windows -j"$jobs" --target quillox-art-editor >/dev/null

mkdir -p demo
cmake --preset native >/dev/null
cmake --build build/native -j"$jobs" --target quillox-demo-rom >/dev/null
build/native/tools/quillox-demo-rom demo/quillox-demo.bin
echo "start-editor: wrote demo/quillox-demo.bin"

if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=:89
    bash tools/xvfb.sh start "$DISPLAY"
    echo "start-editor: no DISPLAY, running on a private Xvfb ($DISPLAY)"
fi

cd demo
exec bash "$root/tools/wine-run.sh" "$root/build/windows/quillox-art-editor.exe"

#!/usr/bin/env bash
# Runs a Windows program under Wine and exits with the program's exit code.
# The prefix is $QUILLOX_WINEPREFIX (default build/wineprefix); it is created
# and prepared on first use: no Mono/Gecko, Wine's fonts (so "MS Sans Serif"
# has its real metrics), and a 1024x768 virtual desktop (without a window
# manager, closing windows stalls and focus follows the pointer). The
# program shows on $DISPLAY.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${QUILLOX_WINEPREFIX:-$root/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

if [ -z "${DISPLAY:-}" ]; then
    echo "wine-run: DISPLAY is not set; start an X server first (tools/xvfb.sh)" >&2
    exit 2
fi

prepare_prefix() {
    "$wine" wineboot -i >/dev/null 2>&1
    "$wineserver" -w
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
        >/dev/null 2>&1
    # The desktop setting takes effect with a new server.
    "$wineserver" -k || true
    "$wineserver" -w
    touch "$WINEPREFIX/.quillox-ready"
}

if [ ! -e "$WINEPREFIX/.quillox-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Tests may start in parallel: one prepares, the others wait.
    exec 9>"$WINEPREFIX.lock"
    flock 9
    [ -e "$WINEPREFIX/.quillox-ready" ] || prepare_prefix
    flock -u 9
    exec 9>&-
fi

exec "$wine" "$@"

#!/usr/bin/env bash
# Runs one test command on an Xvfb display and in a Wine prefix of its own,
# so that tests under Wine run side by side: the Wine server and the
# services it starts keep the output pipes of the program that started
# them, and with a server per test they end with the test.
#   tools/wine-test.sh COMMAND [ARG...]
# The command sees DISPLAY and QUILLOX_WINEPREFIX set to its own. The prefix
# is a copy of the template $QUILLOX_WINEPREFIX (default build/wineprefix),
# prepared first if it is not yet, and is removed afterwards. The display is the first free one of
# QUILLOX_TEST_DISPLAYS (FIRST-LAST, default 150-249). Exits with the
# command's exit code.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
template=${QUILLOX_WINEPREFIX:-$root/build/wineprefix}
range=${QUILLOX_TEST_DISPLAYS:-150-249}
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

work=$(mktemp -d /tmp/quillox-wine-test.XXXXXX)
xvfb_pid=
cleanup() {
    if [ -d "$work/prefix" ]; then
        WINEPREFIX=$work/prefix "$wineserver" -k 2>/dev/null || true
        WINEPREFIX=$work/prefix "$wineserver" -w 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Starts Xvfb on display N; true once it answers. Xvfb itself refuses a
# display whose lock another server holds, so tests starting together never
# share one.
start_xvfb() {
    local n=$1
    rm -f "$work/displayfd"
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -displayfd 3 3>"$work/displayfd" \
        >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do
        [ -s "$work/displayfd" ] && return 0
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
    return 1
}

# A range with fewer displays than tests running at once makes the later
# tests wait for one to come free.
take_display() {
    local n
    for n in $(seq "${range%-*}" "${range#*-}"); do
        [ -e "/tmp/.X$n-lock" ] && continue
        if start_xvfb "$n"; then
            export DISPLAY=:$n
            return 0
        fi
    done
    return 1
}
for _ in $(seq 600); do
    take_display && break
    sleep 1
done
if [ -z "$xvfb_pid" ]; then
    echo "wine-test: no X display of $range came free in 10 minutes" >&2
    exit 1
fi

# One test at a time prepares the template and copies it; the template's
# own server must have ended, or it could rewrite the registry mid-copy.
mkdir -p "$(dirname "$template")"
exec 8>"$template.copy-lock"
flock 8
if [ ! -e "$template/.quillox-ready" ]; then
    QUILLOX_WINEPREFIX=$template bash "$root/tools/wine-run.sh" cmd /c exit
fi
WINEPREFIX=$template "$wineserver" -w
# The system DLLs, nine tenths of the prefix, which no test writes, are
# shared with the template as hard links; the rest, the registry among it,
# is copied.
dlls=drive_c/windows/system32
mkdir "$work/prefix"
tar -C "$template" --exclude="./$dlls" -cf - . | tar -C "$work/prefix" -xf -
cp -al "$template/$dlls" "$work/prefix/$dlls"
flock -u 8
exec 8>&-

export QUILLOX_WINEPREFIX=$work/prefix
set +e
"$@"
status=$?
set -e
exit "$status"

#!/usr/bin/env bash
# Makes the release zip with tools/package.sh from this build, checks its
# sum and what it holds, unpacks it into an empty folder outside the source
# tree and runs both programs from there under Wine, as a user who
# downloaded it would: quillox-art names its version and reads the demo ROM;
# the editor's window appears, with the demo ROM named on its command line
# as Windows names a file dropped on the .exe, and closes cleanly on Alt+F5.
#   run-package.sh BUILD-DIR QUILLOX-DEMO-ROM.exe E2E-TOOL.exe
set -euo pipefail

build=$(realpath "$1")
demo=$(realpath "$2")
tool=$(realpath "$3")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
wine_run=$root/tools/wine-run.sh
work=$(mktemp -d /tmp/quillox-package.XXXXXX)
editor_pid=
cleanup() {
    if [ -n "$editor_pid" ]; then kill "$editor_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

dos() { echo "Z:${1//\//\\}"; }
fail() {
    echo "package test: $*" >&2
    exit 1
}
# shellcheck source=../support/x_windows.sh
source "$root/tests/support/x_windows.sh"

QUILLOX_PACKAGE_BUILD=$build QUILLOX_DIST_DIR=$work/dist bash "$root/tools/package.sh" >/dev/null ||
    fail "tools/package.sh exited with $?"
version=$(sed -n 's/^#define QUILLOX_VERSION "\(.*\)"$/\1/p' "$build/generated/quillox_version.h")
name=quillox-art-editor-$version-win64
zip=$work/dist/$name.zip
[ -f "$zip" ] || fail "no $name.zip in dist: $(ls "$work/dist")"
(cd "$work/dist" && sha256sum --quiet -c "$name.zip.sha256") || fail "$name.zip.sha256 does not match"

expected="$name/
$name/NOTICES.txt
$name/README.txt
$name/docs/
$name/docs/cli.md
$name/docs/guide.md
$name/docs/import-dialog.png
$name/docs/screenshot.png
$name/quillox-art-editor.exe
$name/quillox-art.exe"
listed=$(unzip -Z1 "$zip" | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the zip holds:
$listed"

unpacked=$work/unpacked
mkdir "$unpacked"
unzip -q "$zip" -d "$unpacked"
app=$unpacked/$name
cmp -s "$app/docs/guide.md" "$root/docs/guide.md" || fail "docs/guide.md is not the guide"
tr -d '\r' <"$app/README.txt" >"$work/readme.lf"
grep -q "^Quillox Art Editor $version for Windows" "$work/readme.lf" || fail "README.txt: $(head -1 "$work/readme.lf")"
grep -q '\.bak' "$work/readme.lf" || fail "README.txt says nothing of the backup"
grep -q 'Permission is granted to anyone' "$app/NOTICES.txt" || fail "NOTICES.txt lacks LodePNG's licence"

bash "$wine_run" "$demo" "$(dos "$work/demo.bin")" >/dev/null
[ -s "$work/demo.bin" ] || fail "the demo ROM tool wrote nothing"

# From a folder of its own, so nothing of the build tree is near.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
art() { bash "$wine_run" "$(dos "$app/quillox-art.exe")" "$@"; }
got=$(art --version | tr -d '\r') || fail "quillox-art --version exited with $?"
[ "$got" = "quillox-art $version" ] || fail "quillox-art --version: '$got'"
art info "$(dos "$work/demo.bin")" | tr -d '\r' >"$work/info.txt" || fail "info exited with $?"
grep -q '^size           4194304 bytes (0x400000)$' "$work/info.txt" || fail "info: $(head -3 "$work/info.txt")"
grep -q '^   79  0x23CD7C' "$work/info.txt" || fail "info lists no group 79"

cp "$work/demo.bin" "$work/before.bin"
(exec bash "$wine_run" "$(dos "$app/quillox-art-editor.exe")" "$(dos "$work/demo.bin")") &
editor_pid=$!
wait_window "Quillox Art Editor"
bash "$wine_run" "$tool" idle || fail "the editor does not answer"
rows=$(bash "$wine_run" "$tool" rows | tr -d '\r') || fail "cannot read the editor's lists"
grep -q '^groups 80 frames [1-9]' <<<"$rows" || fail "the ROM named on the command line did not open: $rows"
bash "$wine_run" "$tool" active "Quillox Art Editor" || fail "the editor does not take the keyboard"
for _ in $(seq 200); do
    [ "$(xdotool getwindowfocus getwindowpid 2>/dev/null)" = "$editor_pid" ] && break
    sleep 0.05
done
xdotool key alt+F5
for _ in $(seq 300); do
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$editor_pid" 2>/dev/null && fail "the editor did not close on Alt+F5"
editor_rc=0
wait "$editor_pid" || editor_rc=$?
editor_pid=
[ "$editor_rc" -eq 0 ] || fail "the editor exited with $editor_rc"
cmp -s "$work/before.bin" "$work/demo.bin" || fail "opening and closing changed the demo ROM"
echo "package test: $name.zip unpacked; quillox-art $version read the demo ROM; the editor started and closed"

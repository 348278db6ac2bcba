#!/usr/bin/env bash
# The Windows build of quillox-art under Wine, once through info, export and
# patch on the demo ROM, as a player's patching script would run it; then
# verify, and an exported picture and a sheet stored back in place, which
# must leave the ROM as it was.
#   run-exe.sh QUILLOX-ART.exe QUILLOX-DEMO-ROM.exe
set -euo pipefail

tool=$(realpath "$1")
demo=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_run=$here/../../tools/wine-run.sh
work=$(mktemp -d /tmp/quillox-cli-exe.XXXXXX)
trap 'rm -rf "$work"' EXIT

dos() { echo "Z:${1//\//\\}"; }
fail() {
    echo "run-exe: $*" >&2
    exit 1
}
art() { bash "$wine_run" "$tool" "$@"; }

bash "$wine_run" "$demo" "$(dos "$work/demo.bin")" >/dev/null
[ -s "$work/demo.bin" ] || fail "the demo ROM tool wrote nothing"

art info "$(dos "$work/demo.bin")" >"$work/info.txt" || fail "info exited with $?"
tr -d '\r' <"$work/info.txt" >"$work/info.lf"
grep -q '^size           4194304 bytes (0x400000)$' "$work/info.lf" || fail "info: $(head -3 "$work/info.lf")"
grep -q '^   79  0x23CD7C' "$work/info.lf" || fail "info lists no group 79"

art export "$(dos "$work/demo.bin")" "$(dos "$work/frames")" >"$work/export.txt" ||
    fail "export exited with $?"
[ -s "$work/frames/manifest.json" ] || fail "export wrote no manifest.json"
[ -s "$work/frames/g00-f000.png" ] || fail "export wrote no g00-f000.png"
pngs=$(find "$work/frames" -name '*.png' | wc -l)
grep -q "$pngs files for" "$work/export.txt" || fail "export: $(cat "$work/export.txt") but $pngs files"

# Ten bytes changed here and there, one appended.
cp "$work/demo.bin" "$work/hack.bin"
for at in 600000 700001 800002 900003 1000004 1100005 1200006 1300007 1400008 1500009; do
    printf '\x5a' | dd of="$work/hack.bin" bs=1 seek=$at conv=notrunc status=none
done
printf '\x01' >>"$work/hack.bin"
for format in ips bps; do
    art patch "$(dos "$work/demo.bin")" "$(dos "$work/hack.bin")" "$(dos "$work/hack.$format")" \
        >/dev/null || fail "patch .$format exited with $?"
    art apply "$(dos "$work/demo.bin")" "$(dos "$work/hack.$format")" "$(dos "$work/out.$format")" \
        >/dev/null || fail "apply .$format exited with $?"
    cmp -s "$work/hack.bin" "$work/out.$format" || fail "apply .$format gave other bytes"
done

art verify "$(dos "$work/demo.bin")" >/dev/null || fail "verify exited with $?"
cp "$work/demo.bin" "$work/again.bin"
art import "$(dos "$work/again.bin")" "$(dos "$work/frames/g03-f002.png")" --at inplace \
    >/dev/null || fail "import exited with $?"
cmp -s "$work/demo.bin" "$work/again.bin" || fail "import in place changed the ROM"
[ -s "$work/again.bin.bak" ] || fail "import made no backup"

# Every group as a sheet; brought back unchanged, nothing is stored, and
# one sheet stored over its frames in place leaves the ROM as it was.
art export "$(dos "$work/demo.bin")" "$(dos "$work/sheets")" --sheet >/dev/null ||
    fail "export --sheet exited with $?"
[ -s "$work/sheets/g00-sheet.png" ] || fail "export --sheet wrote no g00-sheet.png"
art import "$(dos "$work/again.bin")" "$(dos "$work/sheets")" >"$work/sheets.txt" ||
    fail "import of the sheets exited with $?"
grep -q "no picture changed since the export" "$work/sheets.txt" || fail "sheets: $(cat "$work/sheets.txt")"
art import "$(dos "$work/again.bin")" "$(dos "$work/sheets/g03-sheet.png")" --at inplace \
    >/dev/null || fail "import of a sheet in place exited with $?"
cmp -s "$work/demo.bin" "$work/again.bin" || fail "a sheet stored in place changed the ROM"

# A bad command line exits with 2, as natively.
set +e
art info >/dev/null 2>&1
code=$?
set -e
[ "$code" -eq 2 ] || fail "info without a ROM exited with $code, not 2"
set +e
art info "$(dos "$work/sheets")" >/dev/null 2>"$work/folder.txt"
code=$?
set -e
[ "$code" -eq 2 ] || fail "info of a folder exited with $code, not 2"
grep -q "is a folder, not a file" "$work/folder.txt" || fail "info of a folder: $(cat "$work/folder.txt")"
echo "run-exe: info, export ($pngs pictures), patch and apply (IPS, BPS), verify, import, sheets passed"

#!/usr/bin/env bash
# Builds the editor and quillox-art for Windows in Release and writes the
# zip a Windows user downloads, dist/quillox-art-editor-<version>-win64.zip,
# with its SHA-256 beside it in dist/<zip>.sha256. The zip holds one folder
# of the same name: both programs, README.txt, the guide and the
# command-line reference with their pictures, and NOTICES.txt. The version
# is the project's (CMakeLists.txt); every file in the zip carries the time
# of the last commit.
#   QUILLOX_PACKAGE_BUILD  the Windows build folder (default: build/windows)
#   QUILLOX_DIST_DIR       where the zip goes (default: dist)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QUILLOX_PACKAGE_BUILD:-$root/build/windows}
dist=${QUILLOX_DIST_DIR:-$root/dist}
lodepng_h=${QUILLOX_DEPS_DIR:-$root/build/deps}/lodepng-2.3.0/lodepng.h
mingw_notice=/usr/share/doc/mingw-w64-x86-64-dev/copyright

fail() {
    echo "package: $*" >&2
    exit 1
}

for tool in zip sha256sum x86_64-w64-mingw32-strip; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (bash tools/install-deps.sh installs it)"
done
[ -f "$mingw_notice" ] || fail "$mingw_notice is missing: the notice of the MinGW-w64 runtime"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

bash "$root/tools/fetch-lodepng.sh"
# The build's own words only when it fails.
log=$scratch/build.log
cache=$build/CMakeCache.txt
if [ ! -f "$cache" ] || ! grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$cache"; then
    cmake --preset windows -B "$build" -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1 ||
        { tail -40 "$log" >&2; fail "the Windows build in $build could not be configured"; }
fi
cmake --build "$build" -j"${QUILLOX_JOBS:-6}" --target quillox-art-editor quillox-art >"$log" 2>&1 ||
    { tail -40 "$log" >&2; fail "the Windows build in $build failed"; }

version=$(sed -n 's/^#define QUILLOX_VERSION "\(.*\)"$/\1/p' "$build/generated/quillox_version.h")
[ -n "$version" ] || fail "no version in $build/generated/quillox_version.h"
name=quillox-art-editor-$version-win64

folder=$scratch/$name
mkdir -p "$folder/docs"

cp "$build/quillox-art-editor.exe" "$build/quillox-art.exe" "$folder/"
# The symbols serve a debugger, not a user: a third of the download.
x86_64-w64-mingw32-strip "$folder/quillox-art-editor.exe" "$folder/quillox-art.exe"
cp "$root/docs/guide.md" "$root/docs/cli.md" "$root/docs/screenshot.png" \
    "$root/docs/import-dialog.png" "$folder/docs/"

# Notepad wants CRLF line ends.
crlf() { sed 's/$/\r/'; }
sed "s/@VERSION@/$version/" "$root/tools/release/README.txt" | crlf >"$folder/README.txt"
{
    echo "Quillox Art Editor $version is built from its own sources with the"
    echo "following code compiled in."
    echo
    echo "== LodePNG (PNG reading and writing), zlib licence"
    echo
    sed -n '1,/\*\//p' "$lodepng_h" | sed '1d;$d'
    echo
    echo "== The MinGW-w64 runtime (C runtime start-up and winpthreads), linked statically"
    echo
    cat "$mingw_notice"
    echo
    echo "== The GCC runtime (libstdc++, libgcc), linked statically"
    echo
    echo "GPL version 3 with the GCC Runtime Library Exception, which allows programs"
    echo "compiled with GCC to carry these libraries under any licence."
} | crlf >"$folder/NOTICES.txt"
grep -q 'Permission is granted to anyone' "$folder/NOTICES.txt" ||
    fail "no licence text found at the top of $lodepng_h"

stamp=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)
find "$folder" -exec touch -h -d "@$stamp" {} +
zip_name=$name.zip
(cd "$scratch" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -9 "$zip_name" -@)
(cd "$scratch" && sha256sum "$zip_name" >"$zip_name.sha256")

# Nothing half-written in dist/: the zip and its sum arrive whole.
mkdir -p "$dist"
cp "$scratch/$zip_name" "$dist/.$zip_name.part"
mv -f "$dist/.$zip_name.part" "$dist/$zip_name"
cp "$scratch/$zip_name.sha256" "$dist/.$zip_name.sha256.part"
mv -f "$dist/.$zip_name.sha256.part" "$dist/$zip_name.sha256"
echo "package: wrote $dist/$zip_name ($(stat -c %s "$dist/$zip_name") bytes) and $zip_name.sha256"

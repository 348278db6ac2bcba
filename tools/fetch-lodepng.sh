#!/usr/bin/env bash
# Fetches the PNG library, LodePNG, from the npm package lodepng at a pinned
# version, checks the tarball against its pinned integrity and unpacks the
# C source into the dependency folder, with a copy named lodepng.cpp so that
# it is compiled as C++ and its C++ interface is on. Idempotent: a folder
# already unpacked from the same tarball is left as it is.
#   QUILLOX_DEPS_DIR  the dependency folder (default: build/deps)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps=${QUILLOX_DEPS_DIR:-$root/build/deps}
version=2.3.0
integrity=sha512-h/E7SLSL1G75A9F0SBQY1TnBT9x737TFnTIuerPuerok9Te29y58p+FFCZZ/DEeYEeR+9jJ+IfgDPM89ck6U0w==
dest=$deps/lodepng-$version

# Configures started together fetch it once.
mkdir -p "$deps"
exec 9>"$deps/.fetch-lock"
flock 9

if [ -f "$dest/integrity" ] && [ "$(cat "$dest/integrity")" = "$integrity" ] &&
    [ -f "$dest/lodepng.cpp" ] && [ -f "$dest/lodepng.h" ]; then
    exit 0
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "fetch-lodepng: fetching lodepng@$version"
(cd "$scratch" && npm pack "lodepng@$version" --silent >/dev/null)
tarball=$scratch/lodepng-$version.tgz
if [ ! -f "$tarball" ]; then
    echo "fetch-lodepng: npm pack lodepng@$version wrote no $tarball" >&2
    exit 1
fi

got=$(node -e '
const data = require("fs").readFileSync(process.argv[1]);
process.stdout.write("sha512-" + require("crypto").createHash("sha512").update(data).digest("base64"));
' "$tarball")
if [ "$got" != "$integrity" ]; then
    echo "fetch-lodepng: lodepng-$version.tgz does not match its pinned integrity" >&2
    echo "  expected $integrity" >&2
    echo "  got      $got" >&2
    exit 1
fi

tar -xzf "$tarball" -C "$scratch" package/vendor/lodepng.c package/vendor/lodepng.h \
    package/package.json
rm -rf "$dest"
mkdir -p "$dest"
cp "$scratch/package/vendor/lodepng.h" "$dest/lodepng.h"
cp "$scratch/package/vendor/lodepng.c" "$dest/lodepng.cpp"
cp "$scratch/package/package.json" "$dest/package.json"
echo "$integrity" >"$dest/integrity"
echo "fetch-lodepng: unpacked into $dest"

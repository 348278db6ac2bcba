#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12, then
# fetches the PNG library into the dependency folder (tools/fetch-lodepng.sh).
# Quiet and idempotent: packages already there are not asked for again.
# Runs as root or through sudo.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
    git cmake make g++ libgtest-dev libbenchmark-dev clang-format
    clang-14 libclang-rt-14-dev              # fuzz targets
    g++-mingw-w64-x86-64-posix               # the Win32 program
    wine64 fonts-wine                        # running it
    xvfb xdotool imagemagick x11-utils       # a display, a user, screenshots
    zip unzip                                # the release zip and its test
)
# npm fetches the PNG library; a node installed from elsewhere brings its own.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "install-deps: installing ${missing[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq -o Dpkg::Use-Pty=0 "${missing[@]}" >/dev/null
fi

bash "$root/tools/fetch-lodepng.sh"

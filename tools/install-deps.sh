#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12. Quiet and
# idempotent: packages already there are not asked for again. Runs as root
# or through sudo.
set -euo pipefail

packages=(
    git cmake make g++ libgtest-dev libbenchmark-dev clang-format
    clang-14 libclang-rt-14-dev              # fuzz targets
    g++-mingw-w64-x86-64-posix               # the Win32 program
    wine64 fonts-wine                        # running it
    xvfb xdotool imagemagick x11-utils       # a display, a user, screenshots
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq -o Dpkg::Use-Pty=0 "${missing[@]}" >/dev/null

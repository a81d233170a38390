#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, skipping what is present.
set -euo pipefail

packages=(
  g++-mingw-w64-i686 g++-mingw-w64-x86-64
  wine wine32:i386 wine64
  libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386
  libgl1 libglx-mesa0 libgl1-mesa-dri
  xvfb xauth x11-utils x11-apps imagemagick
  googletest cmake make clang libclang-rt-14-dev libstb-dev doxygen
  python3-glad libglm-dev shellcheck clang-format
)

missing=()
have_i386=0
dpkg --print-foreign-architectures | grep -qx i386 && have_i386=1
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ] && [ $have_i386 -eq 1 ]; then
  exit 0
fi

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

[ $have_i386 -eq 1 ] || as_root dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
as_root apt-get update -q
as_root apt-get install -y -q --no-install-recommends "${missing[@]}"

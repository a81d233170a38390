#!/usr/bin/env bash
# Builds the 32-bit target, runs the OpenGL panel example under Wine and prints the path of the
# screenshot it took of its own window.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash tools/setup.sh
cmake --preset i686 >/dev/null
cmake --build --preset i686 -j"$(nproc)" >/dev/null

mkdir -p build/screenshots
shot="$root/build/screenshots/gl_panel.png"
rm -f "$shot"
tools/winerun exec build/i686/bin/gl_panel.exe "$shot" >/dev/null
[ -s "$shot" ] || { echo "demo: no screenshot was written" >&2; exit 1; }
echo "$shot"

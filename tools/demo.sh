#!/usr/bin/env bash
# Builds the 32-bit target and runs the demo under Wine. Headless by default (on a display of its
# own when none is set): renders, saves a screenshot and prints the frame-rate figures and the
# screenshot's path. --interactive keeps the window open until it is closed. Other arguments go to
# the demo (demo.exe --help lists them). `tools/demo.sh core_profile ...` runs the OpenGL 4.5 core
# example the same way.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The program runs in the caller's folder, so that the paths given to it (--screenshot, --form)
# are the caller's; only the build runs in the checkout.
winerun=$root/tools/winerun

program=demo
if [ "${1:-}" = core_profile ]; then
  program=core_profile
  shift
fi
interactive=false
help=false
shot=""
prev=""
for arg in "$@"; do
  [ "$arg" = --interactive ] && interactive=true
  [ "$arg" = --help ] && help=true
  [ "$prev" = --screenshot ] && shot=$arg
  prev=$arg
done
if $interactive && [ -z "${DISPLAY:-}" ]; then
  echo "demo: --interactive needs a display to show the window on, and DISPLAY is not set" >&2
  exit 2
fi

(cd "$root" && bash tools/setup.sh && cmake --preset i686 >/dev/null && cmake --build --preset i686 -j"$(nproc)" >/dev/null)
exe=$root/build/i686/bin/$program.exe

if $help; then
  exec "$winerun" exec "$exe" --help
fi
if $interactive; then
  # Where winerun cannot mend Debian's faulty X11 driver, the panel stays blank on screen: say so.
  WREL_RUN_TIMEOUT=0 exec "$winerun" session bash -c '
    case "$WREL_X11_DRIVER" in
      "stock: Debian"*) echo "demo: ${WREL_X11_DRIVER#stock: }: the panel stays blank on this screen (its frames are drawn all the same, as a headless screenshot shows)" >&2 ;;
    esac
    exec "$@"' interactive "$winerun" exec "$exe" "$@"
fi
args=("$@")
if [ -z "$shot" ]; then
  mkdir -p "$root/build/screenshots"
  shot="$root/build/screenshots/$program.png"
  args+=(--screenshot "$shot")
fi
rm -f "$shot"
"$winerun" exec "$exe" "${args[@]}"
[ -s "$shot" ] || { echo "demo: no screenshot was written" >&2; exit 1; }
echo "$shot"

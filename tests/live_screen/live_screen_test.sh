#!/usr/bin/env bash
# The panel on the real screen: while the demo runs, two captures of the whole X screen (xwd -root)
# half a second apart must show its GL child window drawn (many colours where the panel is) and
# moving (the two differ there). Where Wine's X11 driver leaves a GL child window blank and winerun
# cannot mend it, this says why and skips (exit 77).
#   live_screen_test.sh DEMO.exe     inside a winerun session
set -euo pipefail
demo=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
convert=/usr/bin/convert compare=/usr/bin/compare

case "${WREL_X11_DRIVER:-}" in
  mended) echo "X11 driver: Debian's faulty X11DRV_GetDC mended (winerun's private mount namespace)" ;;
  stock) echo "SKIPPED: WREL_X11_DRIVER=stock keeps Wine's own X11 driver"; exit 77 ;;
  stock:*) echo "SKIPPED: ${WREL_X11_DRIVER#stock: }; a GL child window may stay blank on screen"; exit 77 ;;
  *) echo "live_screen_test.sh runs inside a winerun session" >&2; exit 2 ;;
esac

work=$(mktemp -d)
demo_pid=""
trap '[ -z "$demo_pid" ] || kill "$demo_pid" 2>/dev/null; rm -rf "$work"' EXIT
"$root/tools/winerun" exec "$demo" --frames 1500 --keys '' --screenshot "$work/demo.png" >"$work/demo.txt" 2>&1 &
demo_pid=$!

# The form's X window, once it is mapped: its position and size on the screen.
geometry=""
for _ in $(seq 1 600); do
  if info=$(xwininfo -name 'OpenGLWrel demo' 2>/dev/null) && grep -q 'Map State: IsViewable' <<<"$info"; then
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info"); y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info"); h=$(sed -n 's/.*Height: *//p' <<<"$info")
    geometry="$((w - 80))x$((h - 120))+$((x + 40))+$((y + 60))"
    break
  fi
  kill -0 "$demo_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$geometry" ] || { cat "$work/demo.txt"; echo "the demo's window never showed" >&2; exit 1; }

sleep 1
for shot in 1 2; do
  xwd -root -silent >"$work/screen$shot.xwd"
  "$convert" "$work/screen$shot.xwd" -crop "$geometry" +repage "$work/panel$shot.png"
  sleep 0.5
done
colours=$("$convert" "$work/panel1.png" -format %k info:)
changed=$("$compare" -metric AE "$work/panel1.png" "$work/panel2.png" null: 2>&1 || true)
echo "screen inside the panel ($geometry): $colours colours, $changed pixels changed in 0.5 s"
status=0
wait "$demo_pid" || status=$?
demo_pid=""
[ $status -eq 0 ] || { cat "$work/demo.txt"; echo "the demo failed ($status)" >&2; exit 1; }
[ "$colours" -ge 16 ] || { echo "the panel's area of the screen is blank" >&2; exit 1; }
[ "${changed%% *}" -gt 0 ] || { echo "the panel's area of the screen did not change" >&2; exit 1; }
echo "the GL child window is live on screen"

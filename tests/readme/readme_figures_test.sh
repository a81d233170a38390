#!/usr/bin/env bash
# The README's table of what the panel costs holds the benchmark's counts (calls per paint, per
# creation and per creation with a 4.5 core request, heap allocations per paint, the package's
# exports): this runs panel_bench --quick and fails, naming the line, wherever the README says
# otherwise. Likewise the framework's calls per panel read from text, from many_controls_bench --counts.
#   readme_figures_test.sh PANEL_BENCH.exe README.md MANY_CONTROLS_BENCH.exe
set -uo pipefail
bench=$1 readme=$2 many=$3
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
output=$("$root/tools/winerun" exec "$bench" --quick | tr -d '\r') || { echo "panel_bench --quick failed" >&2; exit 1; }
counts=$("$root/tools/winerun" exec "$many" --counts | tr -d '\r') ||
  { echo "many_controls_bench --counts failed" >&2; exit 1; }
# The calls column of the line for panels read from text, to one decimal as the README has it.
read_calls=$(awk 'index($0, "TPanel read from text, windows made") == 1 { printf "%.1f", $(NF - 1); exit }' <<<"$counts")

# figure SECTION LINE: the number on LINE within the section whose heading starts with SECTION.
figure() {
  awk -v section="$1" -v line="$2" '
    /^[^ ]/ { inside = index($0, section) == 1 }
    inside && index($0, "    " line " ") == 1 { split(substr($0, length(line) + 5), f, " "); print f[1] + 0; exit }
  ' <<<"$output"
}
paint=system\ calls\ per\ paint heap=heap\ allocations\ per\ paint creation=system\ calls\ per\ creation
calls_triangle=$(figure "$paint" "panel, triangle OnPaint")
calls_empty=$(figure "$paint" "panel, empty OnPaint (framework)")
calls_plain=$(figure "$paint" "plain window, triangle")
heap_triangle=$(figure "$heap" "panel, triangle OnPaint")
heap_empty=$(figure "$heap" "panel, empty OnPaint (framework)")
heap_plain=$(figure "$heap" "plain window, triangle")
create_panel=$(figure "$creation" "form + panel, fonts off")
create_panel_fonts=$(figure "$creation" "form + panel, both font lists")
create_plain=$(figure "$creation" "plain, the panel's calls")
create_plain_fonts=$(figure "$creation" "plain, the panel's calls and lists")
create_bare=$(figure "$creation" "plain, bare")
create_core=$(figure "$creation" "form + panel, 4.5 core request")
create_core_plain=$(figure "$creation" "plain, bare, making 4.5 core")
exports=$(figure "exports of OpenGLWrel.bpl" "names")

failures=0
expect() {
  if grep -qF -- "$1" "$readme"; then return; fi
  echo "README.md should hold, from panel_bench: $1" >&2
  failures=$((failures + 1))
}
expect "| heap allocations per paint (triangle, empty \`OnPaint\`) | $heap_triangle, $heap_empty | $heap_plain |"
expect "| system calls per paint, triangle / empty \`OnPaint\` | $calls_triangle / $calls_empty | $calls_plain | +$((calls_triangle - calls_plain)): "
expect "| system calls per creation, fonts off / both font lists | $create_panel / $create_panel_fonts | $create_plain / $create_plain_fonts (bare $create_bare) |"
expect "| system calls per creation with the 4.5 core request | $create_core | $create_core_plain | the request adds $((create_core - create_panel)) to the $create_panel of a panel without one"
expect "Creation makes $((create_panel - create_plain)) more system calls than a plain window with the same calls"
expect "| exports of \`OpenGLWrel.bpl\` | $exports | |"
expect "Its export table holds exactly $exports names"
expect "($read_calls per panel read from text, counted at its import table)"
[ $failures -eq 0 ] && echo "README.md holds panel_bench's counts"
exit $((failures > 0))

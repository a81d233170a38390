#!/usr/bin/env bash
# The README's sample outputs are the programs' own. Each "$ PROGRAM ARGS" line of its indented
# blocks runs (in order, in one folder beside the build's packages) and must print the lines that
# follow it; a line "..." stands for any lines, "..." inside a line for any text. The demo's
# "demo: " lines must be those of a headless run, numbers aside.
#   readme_samples_test.sh BIN_DIR README.md
set -uo pipefail
bin=$(realpath "$1") readme=$2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for package in "$bin"/*.bpl; do ln -s "$package" "$work/"; done
failures=0

# matches EXPECTED_FILE ACTUAL_FILE: the actual lines, in order, are the expected ones.
matches() {
  local -a want have
  mapfile -t want <"$1"
  mapfile -t have <"$2"
  local i=0 j=0 pattern
  while [ $i -lt ${#want[@]} ]; do
    if [ "${want[$i]// /}" = "..." ]; then
      i=$((i + 1))
      [ $i -lt ${#want[@]} ] || return 0
      while [ $j -lt ${#have[@]} ] && ! line_matches "${want[$i]}" "${have[$j]}"; do j=$((j + 1)); done
    fi
    [ $j -lt ${#have[@]} ] && line_matches "${want[$i]}" "${have[$j]}" || return 1
    i=$((i + 1)) j=$((j + 1))
  done
  [ $j -eq ${#have[@]} ]
}
line_matches() {
  local pattern=$1
  pattern=${pattern//\\/\\\\}; pattern=${pattern//\*/\\*}; pattern=${pattern//\?/\\?}; pattern=${pattern//\[/\\[}
  pattern=${pattern//.../*}
  # shellcheck disable=SC2053
  [[ $2 == $pattern ]]
}

run_sample() {
  local command=$1 expected=$2 program
  program=${command%% *}
  [ -x "$bin/$program.exe" ] || { echo "README.md runs '$program', which the build does not have" >&2; failures=$((failures + 1)); return; }
  (cd "$work" && eval "\"$root/tools/winerun\" exec \"$bin/$program.exe\" ${command#"$program"}") 2>&1 | tr -d '\r' >"$work/actual.txt"
  if ! matches "$expected" "$work/actual.txt"; then
    echo "README.md: '\$ $command' should print:" >&2; cat "$expected" >&2
    echo "but it prints:" >&2; cat "$work/actual.txt" >&2
    failures=$((failures + 1))
  fi
}

command="" samples=0
: >"$work/expected.txt"
while IFS= read -r line || [ -n "$line" ]; do
  if [[ $line == "    \$ "* ]] || [[ $line != "    "* ]]; then
    if [ -n "$command" ]; then run_sample "$command" "$work/expected.txt"; samples=$((samples + 1)); fi
    command=""
    : >"$work/expected.txt"
    [[ $line == "    \$ "* ]] && command=${line#    \$ }
  elif [ -n "$command" ]; then
    printf '%s\n' "${line#    }" >>"$work/expected.txt"
  fi
done < <(tr -d '\r' <"$readme"; echo)

# The demo's lines, numbers aside.
numbers_aside() { grep '^demo: ' | grep -v '^demo: screenshot' | sed -E 's/[0-9]+/N/g'; }
"$root/tools/winerun" exec "$bin/demo.exe" --screenshot "$work/demo.png" 2>&1 | tr -d '\r' | numbers_aside >"$work/demo.txt"
sed -n 's/^    \(demo: \)/\1/p' "$readme" | numbers_aside >"$work/demo_readme.txt"
if ! diff "$work/demo_readme.txt" "$work/demo.txt" >&2; then
  echo "README.md's demo lines (<) are not those the demo prints (>), numbers aside" >&2
  failures=$((failures + 1))
fi

echo "$samples sample(s) of README.md run"
[ $failures -eq 0 ] && echo "README.md's samples hold"
exit $((failures > 0))

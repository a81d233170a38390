#!/usr/bin/env bash
# Every shell script of the repository parses (bash -n) and shellcheck finds no error in it.
#   shell_scripts_test.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
command -v shellcheck >/dev/null || { echo "shellcheck is missing: bash tools/setup.sh installs it" >&2; exit 1; }
failures=0
while IFS= read -r -d '' script; do
  case "$script" in
    *.sh) ;;
    *) head -1 "$script" | grep -qE '^#!.*[/ ](ba)?sh$' || continue ;;
  esac
  bash -n "$script" || { echo "FAILED: $script does not parse" >&2; failures=$((failures + 1)); continue; }
  shellcheck -S error "$script" || { echo "FAILED: shellcheck finds errors in $script" >&2; failures=$((failures + 1)); }
done < <(find . \( -path ./build -o -path ./.git \) -prune -o -type f -print0)
[ $failures -eq 0 ] && echo "shell scripts: all parse, no shellcheck error"
exit $((failures > 0))

#!/usr/bin/env bash
# tools/demo.sh as a user runs it from a folder of their own: the paths it is given (--form,
# --screenshot) are that folder's, and the screenshot lands there, not in the checkout.
#   demo_script_test.sh WORK_DIR
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$1
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cp "$root/examples/demo/demo_form.txt" form.txt
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

output=$(bash "$root/tools/demo.sh" --frames 3 --keys "" --form form.txt --screenshot shot.png 2>&1)
status=$?
[ $status -eq 0 ] || fail "demo.sh exited $status: $output"
[ -s shot.png ] || fail "no shot.png in the folder demo.sh was run from: $output"
if [ -e "$root/shot.png" ]; then
  fail "the screenshot went to the checkout's root"
  rm -f "$root/shot.png"
fi
[ $failures -eq 0 ] && echo "demo.sh takes its paths from the folder it is run from"
exit $((failures > 0))

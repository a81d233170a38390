#!/usr/bin/env bash
# winerun's promises, on a Wine prefix of the test's own (so that ending its server touches no other
# run): a program that cannot start names the missing DLL or the command line too long for Windows;
# a run with TMPDIR set finds its Wine server there;
# a run out of time says so and which variable to raise; two runs on one prefix leave each other's
# programs alone; a run whose Wine server is ended from outside fails.
#   winerun_test.sh BIN_DIR
set -uo pipefail
bin=$(realpath "$1")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
winerun=$root/tools/winerun
export WREL_WINEPREFIX=$bin/../wineprefix-winerun-test
# A display of its own too: the programs its ended server leaves behind must not share one with the
# suite's later programs.
unset DISPLAY
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# A program copied away from the DLLs it needs.
cp "$bin/first_window.exe" "$work/"
"$winerun" exec "$work/first_window.exe" "$work/shot.png" 2>"$work/missing.err"
status=$?
[ $status -eq 53 ] || fail "a program without its DLLs exited $status, not 53"
grep -q "err:module.*vcl160.bpl" "$work/missing.err" || fail "the missing DLL is not named: $(cat "$work/missing.err")"

# A command line longer than Windows passes: said so, not started.
"$winerun" exec "$bin/first_window.exe" "$(head -c 40000 /dev/zero | tr '\0' x)" 2>"$work/long.err"
status=$?
[ $status -eq 2 ] || fail "a command line of 40000 characters exited $status, not 2"
# The count includes the program's path, whose length depends on where the checkout lives.
counted=$(sed -n 's/.*command line of .*first_window.exe is \([0-9]*\) characters; Windows passes a program at most 32767.*/\1/p' "$work/long.err")
[ "${counted:-0}" -gt 40000 ] || fail "no word of the long command line: $(cat "$work/long.err")"

# Wine's server socket lives under TMPDIR when it is set.
mkdir "$work/tmp"
TMPDIR=$work/tmp "$winerun" exec "$bin/first_window.exe" "$work/tmpdir.png" >/dev/null 2>"$work/tmpdir.err"
status=$?
[ $status -eq 0 ] && [ -s "$work/tmpdir.png" ] || fail "a run with TMPDIR set exited $status: $(cat "$work/tmpdir.err")"

WREL_RUN_TIMEOUT=3 "$winerun" exec "$bin/demo.exe" --frames 1000000 --keys '' 2>"$work/timeout.err" >/dev/null
status=$?
[ $status -eq 124 ] || fail "a run out of time exited $status, not 124"
grep -q "did not end within 3 s.*WREL_RUN_TIMEOUT" "$work/timeout.err" || fail "no word of the timeout: $(cat "$work/timeout.err")"

# Two runs at once: the second waits for the first, whose program runs to its end.
"$winerun" exec "$bin/demo.exe" --frames 300 --keys '' --screenshot "$work/first.png" >"$work/first.out" 2>&1 &
first=$!
sleep 2
"$winerun" exec "$bin/first_window.exe" "$work/second.png" >"$work/second.out" 2>&1
second_status=$?
wait $first
first_status=$?
[ $first_status -eq 0 ] && grep -q "frames/s through the message loop" "$work/first.out" && [ -s "$work/first.png" ] ||
  fail "the first of two runs was cut ($first_status): $(cat "$work/first.out")"
[ $second_status -eq 0 ] && [ -s "$work/second.png" ] || fail "the second of two runs failed ($second_status)"

# The Wine server ended from outside while a program runs: its exit code 0 must not pass.
WREL_RUN_TIMEOUT=120 "$winerun" exec "$bin/demo.exe" --frames 1000000 --keys '' >/dev/null 2>"$work/killed.err" &
victim=$!
for _ in $(seq 1 300); do
  ps -eo args | grep -q '^[^ ]*demo.exe --frames 1000000' && break
  sleep 0.1
done
sleep 3
WINEPREFIX=$WREL_WINEPREFIX wineserver -k
wait $victim
status=$?
[ $status -ne 0 ] || fail "a run whose Wine server was ended from outside exited 0 (took $SECONDS s)"
grep -q "ended from outside" "$work/killed.err" || fail "no word of the ended server: $(cat "$work/killed.err")"

[ $failures -eq 0 ] && echo "winerun: all promises kept"
exit $((failures > 0))

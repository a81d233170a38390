#!/usr/bin/env bash
# Installs what is missing, builds both Windows targets and the native core, and runs every test:
# the Windows suites under Wine on a virtual display, the native suites, the README's demo command,
# the shell scripts' checks, a build from a checkout of an odd path, and a bounded fuzzing run.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash tools/setup.sh || { echo "set-up failed" >&2; exit 1; }

werror=OFF
[ "${CI:-}" = true ] && werror=ON
jobs=$(nproc)

logs=build/logs
mkdir -p "$logs"
rm -f "$logs"/*.xml

for preset in i686 x86_64 native; do
  log="$logs/build-$preset.log"
  cmake --preset "$preset" -DWREL_WERROR=$werror >"$log" 2>&1 \
    || { tail -50 "$log"; echo "configure $preset failed (log: $log)" >&2; exit 1; }
  cmake --build --preset "$preset" -j"$jobs" >>"$log" 2>&1 \
    || { tail -50 "$log"; echo "build $preset failed (log: $log)" >&2; exit 1; }
done

# Each ctest run leaves a JUnit file; the closing totals are read from those.
status=0
ctest --preset native --output-junit "$root/$logs/native.xml" || status=1
tools/winerun session bash -c '
  ctest --preset i686 --output-junit "$1/i686.xml"; a=$?
  ctest --preset x86_64 --output-junit "$1/x86_64.xml"; b=$?
  exit $((a || b))' session "$root/$logs" || status=1

# What the README promises beyond the suites: its first command, headless, writes its screenshot;
# the scripts are sound; the tree works from a checkout whose path is long and odd.
rm -f build/screenshots/demo.png
if bash tools/demo.sh >"$logs/demo.log" 2>&1 && [ -s build/screenshots/demo.png ]; then
  echo "demo: the README's command wrote build/screenshots/demo.png"
else
  tail -20 "$logs/demo.log"
  echo "demo: the README's command failed (log: $logs/demo.log)"
  status=1
fi
bash tests/scripts/shell_scripts_test.sh "$root" || status=1
bash tests/checkout_path/checkout_path_test.sh "$root" || status=1

fuzz_seconds=${WREL_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" -gt 0 ] && [ -x build/native/bin/form_reader_fuzzer ]; then
  echo "Fuzzing the form reader for ${fuzz_seconds}s"
  corpus=build/native/fuzz-corpus
  mkdir -p "$corpus"
  if build/native/bin/form_reader_fuzzer -max_total_time="$fuzz_seconds" -print_final_stats=0 \
       "$corpus" build/native/fuzz/seeds >build/native/fuzz.log 2>&1; then
    echo "fuzzing: clean"
  else
    tail -40 build/native/fuzz.log
    echo "fuzzing: found a fault"
    status=1
  fi
fi

# One closing line for the whole run: tests counted by ctest itself.
# attribute NAME ELEMENT: the number an attribute of the element holds, 0 when it has none.
attribute() { local n; n=$(sed -nE "s/.* $1=\"([0-9]+)\".*/\1/p" <<<"$2"); echo "${n:-0}"; }
passed=0; failed=0
for junit in "$logs"/*.xml; do
  [ -f "$junit" ] || continue
  suite=$(tr -s ' \t\n' ' ' <"$junit" | grep -o '<testsuite [^>]*>' | head -1)
  total=$(attribute tests "$suite"); bad=$(attribute failures "$suite")
  skipped=$(attribute skipped "$suite"); disabled=$(attribute disabled "$suite")
  passed=$((passed + total - bad - skipped - disabled)); failed=$((failed + bad))
done
[ "$status" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
echo "$passed passed, $failed failed"
exit $status

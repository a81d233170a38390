#!/usr/bin/env bash
# Installs what is missing, builds both Windows targets and the native core, and runs every test:
# the Windows suites under Wine on a virtual display, the native suites, and a bounded fuzzing run.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash tools/setup.sh || { echo "set-up failed" >&2; exit 1; }

werror=OFF
[ "${CI:-}" = true ] && werror=ON
jobs=$(nproc)

for preset in i686 x86_64 native; do
  cmake --preset "$preset" -DWREL_WERROR=$werror >"build-$preset.log" 2>&1 \
    || { cat "build-$preset.log"; echo "configure $preset failed" >&2; exit 1; }
  cmake --build --preset "$preset" -j"$jobs" >>"build-$preset.log" 2>&1 \
    || { grep -E 'error|Error' "build-$preset.log" | head -50; echo "build $preset failed" >&2; exit 1; }
  rm -f "build-$preset.log"
done

log=$(mktemp)
status=0
ctest --preset native 2>&1 | tee -a "$log" || status=1
tools/winerun session bash -c 'ctest --preset i686; a=$?; ctest --preset x86_64; b=$?; exit $((a || b))' 2>&1 | tee -a "$log"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1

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

# One closing line for the whole run.
passed=0; failed=0
while read -r total bad; do
  passed=$((passed + total - bad)); failed=$((failed + bad))
done < <(sed -nE 's/.*tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\2 \1/p' "$log")
rm -f "$log"
[ "$status" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
echo "$passed passed, $failed failed"
exit $status

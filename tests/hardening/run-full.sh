#!/usr/bin/env bash
# The full forms of the hardening runs (CTest runs the short forms, label "hardening"):
#   bash tests/hardening/run-full.sh [BUILD_DIR] [FUZZ_SECONDS]
# BUILD_DIR (default build/default) is a configured build; FUZZ_SECONDS (default 600, 0 to skip)
# is the length of the save-file reader's fuzz run under AddressSanitizer and
# UndefinedBehaviorSanitizer. Full forms: 100 kills of each crash-safety run, 1000 damaged
# copies of each of the six files, 1,000,000 soak frames, the unwritable data directories.
# Every run's summary line and the fuzzer's final statistics are printed; the log of the whole
# run is left in BUILD_DIR/hardening-full.log. Exit status 0 only when everything passed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/default}"
fuzz_seconds="${2:-600}"
log="$build/hardening-full.log"

[ -f "$build/CMakeCache.txt" ] || { echo "run-full: $build is not a configured build directory" >&2; exit 1; }
cmake --build "$build" --target hardening_tests -j2 >/dev/null
: >"$log"
status=0

echo "== hardening runs, full form ($(date -u +%Y-%m-%dT%H:%M:%SZ), $(git -C "$root" rev-parse --short HEAD))" | tee -a "$log"
start=$(date +%s)
if ! (cd "$build" && CATCOUNTER_HARDENING=full CATCOUNTER_ASSETS="$root/assets" \
        ./tests/hardening/hardening_tests 2>&1) | tee -a "$log" |
        grep -E '^\[ +(OK|FAILED|SKIPPED) +\]|kills|damaged|frames,|Failure'; then
  status=1
fi
grep -q '^\[  PASSED  \]' "$log" && ! grep -q '^\[  FAILED  \]' "$log" || status=1
echo "hardening runs: $(( $(date +%s) - start )) s" | tee -a "$log"

if [ "$fuzz_seconds" != 0 ]; then
  echo "== the reader's fuzz target, ${fuzz_seconds} s under ASan+UBSan" | tee -a "$log"
  fuzz_out="$build/fuzz-full"
  set +e
  bash "$root/fuzz/run.sh" "$fuzz_out" "$fuzz_seconds" >>"$log" 2>&1
  fuzz_rc=$?
  set -e
  grep -E '^(stat::|Done|#[0-9]+ +DONE)' "$log" | tail -8
  if [ "$fuzz_rc" = 77 ]; then
    echo "fuzz: skipped (no clang with libFuzzer)"
  elif [ "$fuzz_rc" != 0 ] || ls "$fuzz_out"/crash-* "$fuzz_out"/leak-* "$fuzz_out"/timeout-* >/dev/null 2>&1; then
    echo "fuzz: FOUND SOMETHING (exit $fuzz_rc); see $fuzz_out and keep each case in tests/state/fuzz-regressions/"
    status=1
  else
    echo "fuzz: nothing found"
  fi
fi
echo "log: $log"
exit "$status"

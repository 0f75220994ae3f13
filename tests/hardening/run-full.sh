#!/usr/bin/env bash
# The full forms of the hardening runs (CTest runs the short forms, label "hardening"):
#   bash tests/hardening/run-full.sh [BUILD_DIR] [FUZZ_SECONDS]
# BUILD_DIR (default build/default) is a configured build; FUZZ_SECONDS (default 600, 0 to skip)
# is the length of the save-file reader's fuzz run under AddressSanitizer and
# UndefinedBehaviorSanitizer; the settings file's reader is fuzzed beside it for a minute. Full forms: 100 kills of each crash-safety run, 1000 damaged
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

# fuzz_run NAME TARGET SECONDS: one fuzz target under ASan+UBSan, its statistics and verdict.
fuzz_run() {
  local name="$1" target="$2" seconds="$3" out="$build/fuzz-full-$2" rc
  echo "== the $name's fuzz target, ${seconds} s under ASan+UBSan" | tee -a "$log"
  set +e
  bash "$root/fuzz/run.sh" "$out" "$seconds" "$target" >"$out.log" 2>&1
  rc=$?
  set -e
  cat "$out.log" >>"$log"
  grep -E '^(stat::|Done|#[0-9]+ +DONE)' "$out.log" | tail -8
  if [ "$rc" = 77 ]; then
    echo "fuzz: skipped (no clang with libFuzzer)"
  elif [ "$rc" != 0 ] || ls "$out"/crash-* "$out"/leak-* "$out"/timeout-* >/dev/null 2>&1; then
    echo "fuzz: FOUND SOMETHING (exit $rc); see $out and keep each case as a regression test"
    status=1
  else
    echo "fuzz: nothing found"
  fi
}
if [ "$fuzz_seconds" != 0 ]; then
  fuzz_run "save-file reader" nrbf "$fuzz_seconds"
  fuzz_run "settings reader" settings 60
fi
echo "log: $log"
exit "$status"

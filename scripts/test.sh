#!/usr/bin/env bash
# Installs what is missing, builds the normal and the ASan+UBSan build, and runs every test
# in both, then the browser build's tests in headless chromium (tests/web/run.sh). Exit status 0
# only when all pass.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
jobs="$(nproc 2>/dev/null || echo 2)"

# The folder order of cmake/layers.txt: no include runs upward (the per-folder libraries hold
# the same order at link time).
python3 scripts/check-layers.py

cmake -S . -B build/default -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCATCOUNTER_WERROR=ON
cmake --build build/default -j"$jobs"
(cd build/default && ctest --output-on-failure -j"$jobs")

cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DCATCOUNTER_SANITIZE=ON -DCATCOUNTER_WERROR=ON
cmake --build build/asan -j"$jobs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
(cd build/asan && ctest --output-on-failure -j"$jobs")

bash tests/web/run.sh
echo "All tests passed in both builds and in the browser."

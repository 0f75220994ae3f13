#!/usr/bin/env bash
# Builds the save-file reader's fuzz target with clang and libFuzzer, then fuzzes it for a while.
#   bash fuzz/run.sh OUT_DIR [SECONDS]
# The committed seeds in fuzz/corpus are only read; new inputs go to OUT_DIR/corpus. A crash is
# left in OUT_DIR as crash-*: keep it as a case in tests/state/fuzz-regressions/, then fix the
# reader. Exits 77 (a skip for CTest) when no clang with libFuzzer is installed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
out="${1:?usage: fuzz/run.sh OUT_DIR [SECONDS]}"
seconds="${2:-60}"

cxx="${FUZZ_CXX:-}"
if [[ -z "$cxx" ]]; then
  for c in clang++-14 clang++; do
    if command -v "$c" >/dev/null 2>&1; then cxx="$c"; break; fi
  done
fi
if [[ -z "$cxx" ]]; then
  echo "fuzz: no clang++ found (Debian packages clang-14 and libclang-rt-14-dev); skipping"
  exit 77
fi

mkdir -p "$out/corpus"
# The codec and the records it fills; the patterns take in the codec's own files as it grows.
shopt -s nullglob
files=("$root"/src/state/Nrbf*.cpp "$root"/src/state/SaveCodec*.cpp)
for s in FlagList Player Utf8; do files+=("$root/src/state/$s.cpp"); done
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root/src")
if ! "$cxx" "${flags[@]}" "$here/nrbf_fuzz.cpp" "${files[@]}" -o "$out/nrbf_fuzz" 2>"$out/build.log"; then
  if grep -q "fuzzer" "$out/build.log" && grep -qi "cannot find\|no such file" "$out/build.log"; then
    echo "fuzz: $cxx has no libFuzzer runtime (Debian package libclang-rt-14-dev); skipping"
    exit 77
  fi
  cat "$out/build.log"
  exit 1
fi

echo "fuzz: running the reader for ${seconds}s"
exec "$out/nrbf_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus" "$here/corpus"

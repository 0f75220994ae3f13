#!/usr/bin/env bash
# Builds one of the fuzz targets with clang and libFuzzer, then fuzzes it for a while.
#   bash fuzz/run.sh OUT_DIR [SECONDS] [TARGET]
# TARGET is nrbf (the save-file reader, the default) or settings (the settings file's reader).
# The committed seeds (fuzz/corpus for nrbf, fuzz/settings-corpus for settings) are only read;
# new inputs go to OUT_DIR/corpus. A crash is left in OUT_DIR as crash-*: keep it as a case in
# tests/state/fuzz-regressions/ (the save reader) or as a line of the settings tests, then fix
# the reader. Exits 77 (a skip for CTest) when no clang with libFuzzer is installed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
out="${1:?usage: fuzz/run.sh OUT_DIR [SECONDS]}"
seconds="${2:-60}"
target="${3:-nrbf}"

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
shopt -s nullglob
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root/src")
case "$target" in
  nrbf)
    # The codec and the records it fills; the patterns take in the codec's own files as it grows.
    files=("$root"/src/state/Nrbf*.cpp "$root"/src/state/SaveCodec*.cpp)
    for s in FlagList Player Utf8; do files+=("$root/src/state/$s.cpp"); done
    libs=()
    seeds=("$here/corpus")
    run_flags=(-max_len=4096)
    ;;
  settings)
    # The reader, its line source and what they log into; inih from Debian's libinih-dev.
    files=("$root/src/app/Settings.cpp" "$root/src/app/IniReader.cpp" "$root/src/platform/Log.cpp"
           "$root/src/services/GameSettings.cpp" "$root/src/platform/Sha256.cpp")
    libs=(-linih)
    seeds=("$here/settings-corpus")
    run_flags=(-max_len=4096 -dict="$here/settings.dict")
    ;;
  *)
    echo "fuzz: unknown target $target (nrbf or settings)" >&2
    exit 2
    ;;
esac
if ! "$cxx" "${flags[@]}" "$here/${target}_fuzz.cpp" "${files[@]}" "${libs[@]}" -o "$out/${target}_fuzz" 2>"$out/build.log"; then
  if grep -q "fuzzer" "$out/build.log" && grep -qi "cannot find\|no such file" "$out/build.log"; then
    echo "fuzz: $cxx has no libFuzzer runtime (Debian package libclang-rt-14-dev); skipping"
    exit 77
  fi
  cat "$out/build.log"
  exit 1
fi

echo "fuzz: running the $target reader for ${seconds}s"
exec "$out/${target}_fuzz" -max_total_time="$seconds" "${run_flags[@]}" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus" "${seeds[@]}"

#!/usr/bin/env bash
# Our save codec against the reference serializer (Debian's mono), on the six first-start
# graphs, in one run on one machine:
#   bash bench/compare-reference.sh [BUILD_DIR]        (default build/default)
# Environment: ROUNDS (default 5), SECONDS_PER_ROUND (default 1) for the reference side.
# Prints the reference's encode and decode times, ours, and the ratios against their targets:
#   our encode + decode at least 100 times faster than the reference's encode + decode;
#   one whole headless frame of play (bench/FrameBench.cpp, when built) at most 1/50 of the
#   reference's encode alone.
# The reference side reuses the interop test's record classes (tests/interop/Records.cs); the
# files it writes are checked against the golden files, so both sides encode the same graphs.
# The whole run takes about half a minute (docs/performance.md).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/default}"
rounds="${ROUNDS:-5}"
seconds="${SECONDS_PER_ROUND:-1}"

for tool in mcs mono; do
  command -v "$tool" >/dev/null || { echo "compare-reference: $tool is missing (apt-get install mono-mcs mono-runtime)" >&2; exit 1; }
done
[ -f "$build/CMakeCache.txt" ] || { echo "compare-reference: $build is not a configured build directory" >&2; exit 1; }
cmake --build "$build" --target codec_bench -j2 >/dev/null
if cmake --build "$build" --target frame_bench -j2 >/dev/null 2>&1; then have_frame=1; else have_frame=0; fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/out"
# The record classes must form the library Assembly-CSharp, version 0.0.0.0, as in the game.
mcs -nologo -target:library -out:"$work/Assembly-CSharp.dll" "$root/tests/interop/Records.cs"
mcs -nologo -out:"$work/ReferenceBench.exe" -r:"$work/Assembly-CSharp.dll" "$root/bench/ReferenceBench.cs"

echo "reference serializer: mono $(mono --version | head -1 | sed 's/.*version \([^ ]*\).*/\1/'), $rounds rounds of ${seconds}s, median"
ref="$(cd "$work" && mono ReferenceBench.exe out "$rounds" "$seconds")"
for f in "$work"/out/*.dat; do
  cmp -s "$f" "$root/tests/state/golden/$(basename "$f")" || {
    echo "compare-reference: the reference wrote $(basename "$f") unlike the golden file; the graphs differ" >&2; exit 1; }
done
ref_enc="$(awk '$1=="encode_ns"{print $2}' <<<"$ref")"
ref_dec="$(awk '$1=="decode_ns"{print $2}' <<<"$ref")"

# Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,...; medians of 5 runs.
median_ns() {   # FILTER BINARY
  "$2" --benchmark_filter="$1" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
       --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"?$/ {
        t=$3; u=$5; gsub(/"/,"",u);
        if (u=="us") t*=1e3; else if (u=="ms") t*=1e6; else if (u=="s") t*=1e9;
        printf "%.0f\n", t; exit }'
}
our_enc="$(median_ns '^EncodeSix/FirstStart$' "$build/bench/codec_bench")"
our_dec="$(median_ns '^DecodeSix/FirstStart$' "$build/bench/codec_bench")"
our_rt="$(median_ns '^EncodeDecodeSix/FirstStart$' "$build/bench/codec_bench")"

verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v >= t ? "met" : "MISSED") }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }

printf '%-34s %12s ns\n' "reference encode (six files)" "$ref_enc"
printf '%-34s %12s ns\n' "reference decode (six files)" "$ref_dec"
printf '%-34s %12s ns\n' "ours encode (six files)" "$our_enc"
printf '%-34s %12s ns\n' "ours decode (six files)" "$our_dec"
printf '%-34s %12s ns\n' "ours encode + decode (six files)" "$our_rt"
r="$(ratio "$((ref_enc + ref_dec))" "$our_rt")"
echo "encode+decode: ours ${r}x faster than the reference (target >= 100x: $(verdict "$r" 100))"
if [ "$have_frame" = 1 ]; then
  frame="$(median_ns '^Frame/MidServing/' "$build/bench/frame_bench")"
  if [ -n "$frame" ]; then
    printf '%-34s %12s ns\n' "ours whole headless frame" "$frame"
    f="$(ratio "$ref_enc" "$frame")"
    echo "frame: reference encode is ${f}x one frame (target >= 50x: $(verdict "$f" 50))"
  fi
fi

#!/usr/bin/env bash
# The desktop build's frame figures under Xvfb at 1080 x 1920, with a fresh data directory for
# each run:
#   bash bench/sdl-frames.sh BUILD_DIR [RUNS] [FRAMES] [serving|panels|scene-change] [flags...]
# `serving` measures the middle of a serving; `panels` first opens every panel (their pictures
# count towards peak memory); `scene-change` goes from the title into the play scene as a
# returning player (the data directory is made one headless first) and prints the worst frame
# after the first one ("script: ... worst"), target <= 33 ms. Prints each run's figures and the
# load average beside them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:?usage: bench/sdl-frames.sh BUILD_DIR [RUNS] [FRAMES] [serving|panels] [flags...]}"
runs="${2:-3}"
frames="${3:-600}"
mode="${4:-serving}"
shift $(( $# < 4 ? $# : 4 ))
case "$mode" in
  serving) script="$here/sdl/to-serving.txt" ;;
  panels) script="$here/sdl/panels.txt" ;;
  scene-change) script="$here/sdl/title-to-game.txt" ;;
  *) echo "unknown mode '$mode' (serving, panels or scene-change)" >&2; exit 2 ;;
esac
game="$build/catcounter"
[[ -x "$game" ]] || { echo "no $game: build the catcounter target first" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }

for ((i = 1; i <= runs; ++i)); do
  dir="$(mktemp -d)"
  scene=()
  if [[ "$mode" == scene-change ]]; then
    "$game" --headless --data-dir "$dir" --scene GameScene --script "$here/sdl/returning-player.txt" >/dev/null
    scene=(--scene Title)
  fi
  echo "== run $i of $runs ($mode, $frames frames), load $(cut -d' ' -f1-3 /proc/loadavg)"
  xvfb-run -a -s "-screen 0 1080x1920x24" "$game" --no-sound --data-dir "$dir" --seed 3 \
    --size 1080x1920 "${scene[@]}" --script "$script" --bench-frames "$frames" "$@" |
    grep -E '^(script|bench|frame|  |first|peak)'
  rm -rf "$dir"
done

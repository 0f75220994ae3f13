#!/usr/bin/env bash
# The desktop build's frame figures under Xvfb (1080 x 1920 unless SIZE says), with a fresh
# data directory for each run:
#   bash bench/sdl-frames.sh BUILD_DIR [RUNS] [FRAMES] [serving|panels|scene-change|game-over] [flags...]
# `serving` measures the middle of a serving; `panels` first opens every panel (their pictures
# count towards peak memory); `scene-change` goes from the title into the play scene as a
# returning player (the data directory is made one headless first) and prints the worst frame
# after the first one ("script: ... worst"), target <= 33 ms. `game-over` is the battery's
# figure: a returning player with one heart loses it to the paw, and the game-over dialog is then
# held for FRAMES/60 seconds in real time at 60 frames a second; it prints the share of a core
# the game used ("cpu: ... % of a core"), target <= 10 %. Prints each run's figures and the load
# average beside them. SIZE=WxH sets the window's size (default 1080x1920); the Xvfb screen is
# made that size too.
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
  game-over) script="$here/sdl/to-game-over.txt" ;;
  *) echo "unknown mode '$mode' (serving, panels, scene-change or game-over)" >&2; exit 2 ;;
esac
game="$build/catcounter"
[[ -x "$game" ]] || { echo "no $game: build the catcounter target first" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }
savetool="$build/tools/savetool/savetool"
size="${SIZE:-1080x1920}"
[[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "SIZE must be WxH, e.g. 720x1600 (not '$size')" >&2; exit 2; }

for ((i = 1; i <= runs; ++i)); do
  dir="$(mktemp -d)"
  scene=()
  measure=(--bench-frames "$frames")
  if [[ "$mode" == scene-change || "$mode" == game-over ]]; then
    "$game" --headless --data-dir "$dir" --scene GameScene --script "$here/sdl/returning-player.txt" >/dev/null
  fi
  if [[ "$mode" == scene-change ]]; then
    scene=(--scene Title)
  elif [[ "$mode" == game-over ]]; then
    [[ -x "$savetool" ]] || { echo "no $savetool: build the savetool target first" >&2; exit 2; }
    "$savetool" set "$dir" player.Life=1 >/dev/null
    measure=(--bench-seconds "$(( (frames + 59) / 60 ))")
  fi
  echo "== run $i of $runs ($mode, $frames frames), load $(cut -d' ' -f1-3 /proc/loadavg)"
  xvfb-run -a -s "-screen 0 ${size}x24" "$game" --no-sound --data-dir "$dir" --seed 3 \
    --size "$size" "${scene[@]}" --script "$script" "${measure[@]}" "$@" |
    grep -E '^(script|bench|frame|  |first|peak|idle|cpu)'
  rm -rf "$dir"
done

#!/usr/bin/env bash
# Smoke test of the SDL build: the real game in a window under Xvfb, driven by scripts to the
# title, the middle of a serving (before and after its can is opened) and an open panel. Each
# screenshot must show a scene, texts must be drawn (the title without texts looks different),
# and each step must change the picture.
#   smoke.sh CATCOUNTER SHOTCHECK OUTDIR
set -euo pipefail
bin="$1"
check="$2"
out="$3"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "smoke: xvfb-run is missing (Debian packages xvfb and xauth)" >&2
  exit 1
fi
rm -rf "$out"
mkdir -p "$out"

run() {
  # Each run gets its own display; the window is the default 540 x 960.
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$bin" --no-sound "$@"
}

cat > "$out/title.txt" <<EOF
frames 30
screenshot $out/title.png
EOF
cat > "$out/title-notext.txt" <<EOF
frames 30
screenshot $out/title-notext.png
EOF
cat > "$out/play.txt" <<EOF
frames 20
click SkipButton
wait-tag CanRing 20
seconds 1
screenshot $out/serving.png
tap-tag CanRing
frames 30
screenshot $out/opened.png
click QuestButton
frames 40
screenshot $out/panel.png
EOF

run --data-dir "$out/data-title" --seed 1 --script "$out/title.txt"
CATCOUNTER_SDL_NO_TEXT=1 run --data-dir "$out/data-notext" --seed 1 --script "$out/title-notext.txt"
run --data-dir "$out/data-play" --seed 3 --scene GameScene --script "$out/play.txt"

status=0
for shot in title serving opened panel; do
  "$check" scene "$out/$shot.png" || { echo "smoke: $shot.png does not show a scene" >&2; status=1; }
done
"$check" differ "$out/title.png" "$out/title-notext.png" 0.003 || { echo "smoke: no text drawn on the title" >&2; status=1; }
"$check" differ "$out/serving.png" "$out/opened.png" 0.005 || { echo "smoke: opening the can changed nothing" >&2; status=1; }
"$check" differ "$out/opened.png" "$out/panel.png" 0.05 || { echo "smoke: the panel did not open" >&2; status=1; }
[ "$status" -eq 0 ] && echo "smoke: screenshots in $out look right"
exit "$status"

#!/usr/bin/env bash
# Screenshot test of the play scene's staging: the real game in a window under Xvfb (540 x 960),
# driven by scripts to the middle of a serving, to a paid can with its "+N냥" rising, to the paw
# wiggling on the can and to the game-over dialog. The game's "layout" dump says where the served cat's face, the can, the paw
# and the dialog's frame are; the pixels there are checked against a shot of the empty counter
# (before any cat has come in), against each other, and for the dialog's colour.
#   staging.sh CATCOUNTER SHOTCHECK SAVETOOL OUTDIR
set -euo pipefail
bin="$1"
check="$2"
savetool="$3"
out="$4"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "staging: xvfb-run is missing (Debian packages xvfb and xauth)" >&2
  exit 1
fi
rm -rf "$out"
mkdir -p "$out"

run() {
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$bin" --no-sound "$@"
}

# The box NAME of dump line N of FILE, as "L T R B"; empty when the dump has none.
box() {
  sed -n "${2}p" "$3" | grep -o "\"$1\":\[[-0-9,]*\]" | sed 's/.*\[//; s/\]//; s/,/ /g' || true
}

status=0
fail() {
  echo "staging: $*" >&2
  status=1
}

# A new player skips the tutorial; the paw shows its collider once it is out, and wiggles from
# about 1.3 s later.
cat > "$out/play.txt" <<SCRIPT
frames 20
click SkipButton
wait-tag CanRing 20
seconds 1
screenshot $out/serving.png
dump
tap-tag CanRing
frames 20
screenshot $out/paid.png
dump
wait-tag CatFoot 12
seconds 1.6
screenshot $out/paw.png
dump
SCRIPT
run --data-dir "$out/data" --seed 3 --scene GameScene --script "$out/play.txt" > "$out/play.dump"

# The same player back a moment later, before the stage's cats walk in: the empty counter.
cp -r "$out/data" "$out/data-empty"
printf 'frames 2\nscreenshot %s\n' "$out/empty.png" > "$out/empty.txt"
run --data-dir "$out/data-empty" --seed 3 --scene GameScene --script "$out/empty.txt" > /dev/null

# And with no hearts left: the game-over dialog at once.
cp -r "$out/data" "$out/data-over"
"$savetool" set "$out/data-over" player.Life=0 > /dev/null
printf 'frames 30\nscreenshot %s\ndump\n' "$out/game-over.png" > "$out/over.txt"
run --data-dir "$out/data-over" --seed 3 --scene GameScene --script "$out/over.txt" > "$out/over.dump"

for shot in empty serving paid paw game-over; do
  "$check" scene "$out/$shot.png" || fail "$shot.png does not show a scene"
done

# Serving: the cat's face and the can, each drawn where the dump says, share a stretch of x.
read -r fl ft fr fb <<< "$(box frontCatFace 1 "$out/play.dump")"
read -r cl ct cr cb <<< "$(box can 1 "$out/play.dump")"
if [ -z "${fb:-}" ] || [ -z "${cb:-}" ]; then
  fail "no served cat or no can in the serving's dump"
else
  l=$(( fl > cl ? fl : cl )); r=$(( fr < cr ? fr : cr ))
  if [ "$r" -le $(( l + 40 )) ]; then
    fail "the served cat's face ($fl..$fr) is not behind the can ($cl..$cr)"
  else
    "$check" drawn "$out/serving.png" "$out/empty.png" "$l" "$ft" "$r" "$fb" 0.5 || fail "no cat's face over the can"
    "$check" drawn "$out/serving.png" "$out/empty.png" "$l" "$ct" "$r" "$cb" 0.5 || fail "no can under the cat"
  fi
fi

# The paid can: "+N냥" for what the purse gained, drawn over the can in the payout's gold.
gold() { sed -n "${1}p" "$out/play.dump" | grep -o '"Gold":[0-9]*' | head -1 | sed 's/.*://'; }
paid=$(( $(gold 2) - $(gold 1) ))
text=$(sed -n 2p "$out/play.dump" | grep -o '"payoutText":"[^"]*"' | sed 's/.*:"//; s/"$//' || true)
read -r yl yt yr yb <<< "$(box payoutBox 2 "$out/play.dump")"
if [ "$paid" -le 0 ] || [ "$text" != "+${paid}냥" ] || [ -z "${yb:-}" ]; then
  fail "the paid can shows '${text}' for a payout of ${paid}"
else
  "$check" drawn "$out/paid.png" "$out/serving.png" "$yl" "$yt" "$yr" "$yb" 0.3 || fail "no payout drawn where it rises"
  "$check" colour "$out/paid.png" "$yl" "$yt" "$yr" "$yb" bf800d 0.03 || fail "the payout's text is not in its gold"
fi

# The paw: drawn over the can, where the serving showed the can; nothing comes down from the top.
read -r pl pt pr pb <<< "$(box paw 3 "$out/play.dump")"
if [ -z "${pb:-}" ]; then
  fail "the paw is not out in the paw's dump"
else
  mx=$(( (pl + pr) / 2 )); my=$(( (pt + pb) / 2 ))
  [ "$mx" -gt "$cl" ] && [ "$mx" -lt "$cr" ] && [ "$my" -gt "$ct" ] && [ "$my" -lt "$cb" ] ||
    fail "the paw ($pl $pt $pr $pb) is not on the can ($cl $ct $cr $cb)"
  "$check" drawn "$out/paw.png" "$out/serving.png" "$pl" "$pt" "$pr" "$pb" 0.4 || fail "no paw drawn on the can"
  "$check" same "$out/paw.png" "$out/serving.png" 340 0 740 560 0.02 || fail "something comes down from the top with the paw"
fi

# Game over: the dialog's frame, its purple header under the title.
read -r gl gt gr gb <<< "$(box gameOverFrame 1 "$out/over.dump")"
if [ -z "${gb:-}" ]; then
  fail "no game-over dialog in its dump"
else
  "$check" colour "$out/game-over.png" $(( gl + 80 )) $(( gt + 20 )) $(( gr - 80 )) $(( gt + 160 )) 8c7ae0 0.4 ||
    fail "the game-over dialog's header is not drawn in its box"
fi

[ "$status" -eq 0 ] && echo "staging: screenshots in $out look right"
exit "$status"

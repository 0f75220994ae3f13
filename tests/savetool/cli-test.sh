#!/usr/bin/env bash
# savetool's commands on a good, an empty, a damaged and a missing directory: exit statuses
# and the lines that matter.  cli-test.sh SAVETOOL GOLDEN_DIR WORK_DIR
set -uo pipefail
tool="$1"; golden="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
failures=0

# run NAME WANT_STATUS PATTERN... -- ARGS: runs savetool ARGS, checks the status and that each
# pattern (a grep -E expression) matches its output (stdout and stderr together).
run() {
  local name="$1" want="$2"; shift 2
  local patterns=()
  while [ "$1" != "--" ]; do patterns+=("$1"); shift; done
  shift
  local out status
  out="$("$tool" "$@" 2>&1)"; status=$?
  if [ "$status" != "$want" ]; then
    echo "FAIL $name: exit status $status, want $want"; echo "$out" | sed 's/^/    /'; failures=$((failures + 1)); return
  fi
  for p in "${patterns[@]}"; do
    if ! grep -Eq -- "$p" <<<"$out"; then
      echo "FAIL $name: no line matches /$p/"; echo "$out" | sed 's/^/    /'; failures=$((failures + 1)); return
    fi
  done
  echo "ok   $name"
}

good="$work/good"; empty="$work/empty"; damaged="$work/damaged"; missing="$work/no-such-dir"
mkdir -p "$good" "$empty" "$damaged"
for f in playerInfo optionInfo catsInfo CanInfo ItemInfo QuestInfo; do
  cp "$golden/varied-$f.dat" "$good/$f.dat"
  cp "$golden/varied-$f.dat" "$damaged/$f.dat"
done
# The player cut inside its values (after awareness), the cats list cut in its last records,
# the options file not a stream at all, an older damaged copy kept aside.
head -c 540 "$golden/varied-playerInfo.dat" > "$damaged/playerInfo.dat"
size=$(stat -c %s "$golden/varied-catsInfo.dat")
head -c $((size - 30)) "$golden/varied-catsInfo.dat" > "$damaged/catsInfo.dat"
printf 'not a save file' > "$damaged/optionInfo.dat"
printf '\0\1\2' > "$damaged/QuestInfo.dat.corrupt"

run "help" 0 "^usage: savetool" "recover DIR" -- help
run "no arguments" 0 "^usage: savetool" --
run "unknown command" 2 "unknown command" "^usage" -- frobnicate "$good"

run "check good" 0 "^playerInfo.dat: good" "^QuestInfo.dat: good" -- check "$good"
run "check empty" 1 "holds none of the six save files" "^playerInfo.dat: missing" -- check "$empty"
run "check damaged" 1 \
  "^playerInfo.dat: unusable: record at byte [0-9]+: it runs past the end of the file, which ends at byte 540 \(recover keeps 15 of 24 members of Player\)" \
  "^optionInfo.dat: unusable: record at byte 0: the stream does not start with a header record" \
  "^catsInfo.dat: unusable: .*which ends at byte $((size - 30)) \(recover keeps [0-9]+ of 20 Cats records\)" \
  "^CanInfo.dat: good" \
  "^kept aside: QuestInfo.dat.corrupt: .*past the end" -- check "$damaged"
run "check missing" 2 "is not a directory" -- check "$missing"

run "dump good" 0 '^\{"player":\{"newPlayer":false,.*"Gold":123456' -- dump "$good"
run "dump empty" 1 "holds none of the six save files" -- dump "$empty"
if { "$tool" dump "$empty" 2>/dev/null || true; } | grep -q .; then echo "FAIL dump empty: printed records"; failures=$((failures + 1)); fi
rm "$good/optionInfo.dat"
run "dump with a file missing" 1 '"cats":\[' "^optionInfo.dat: missing" -- dump "$good"
cp "$golden/varied-optionInfo.dat" "$good/optionInfo.dat"
run "dump damaged" 1 '"cans":\[' "^playerInfo.dat: unusable: .*ends at byte 540" -- dump "$damaged"
run "dump missing" 2 "is not a directory" -- dump "$missing"

run "recover good" 0 "nothing to recover" -- recover "$good"
run "recover empty" 0 "nothing to recover" -- recover "$empty"
run "recover missing" 2 "is not a directory" -- recover "$missing"
run "recover damaged" 0 \
  "^playerInfo.dat: kept 15 of 24 members of Player read whole.*kept as playerInfo.dat.corrupt$" \
  "^optionInfo.dat: nothing could be read.*kept as optionInfo.dat.corrupt$" \
  "^catsInfo.dat: kept [0-9]+ of 20 Cats records read whole" -- recover "$damaged"
cmp -s <(head -c 540 "$golden/varied-playerInfo.dat") "$damaged/playerInfo.dat.corrupt" ||
  { echo "FAIL recover damaged: the original is not kept byte for byte"; failures=$((failures + 1)); }
run "check after recover" 0 "^playerInfo.dat: good" "^catsInfo.dat: good" "^optionInfo.dat: missing" \
  "^kept aside: playerInfo.dat.corrupt" -- check "$damaged"
{ "$tool" dump "$damaged" 2>/dev/null || true; } | grep -q '"awareness":2000000,"achRate":0,' ||
  { echo "FAIL recover: the salvaged player is not what was read"; failures=$((failures + 1)); }

run "set good" 0 "^player.Gold: 123456 -> 500$" "^cats.3.exp: 300 -> 100$" "^items.catToy.possession: 1 -> 2$" \
  "^player.coupon.1: true -> false$" -- set "$good" player.Gold=500 cats.3.exp=100 items.catToy.possession=2 player.coupon.1=false
"$tool" dump "$good" | grep -q '"Gold":500,' || { echo "FAIL set good: not written"; failures=$((failures + 1)); }
before="$(cat "$good"/*.dat | md5sum)"
run "set out of range" 1 "\"exp\" is kept within 0 to 2000 by the game; nothing was changed" -- set "$good" player.Gold=7 cats.3.exp=5000
run "set a volume out of range" 1 "within 0 to 1" -- set "$good" option.bgmVol=1.5
run "set an unknown field" 1 "Player has no member \"Golde\"" -- set "$good" player.Golde=1
run "set an unknown item" 1 "no item named \"nothing\"" -- set "$good" items.nothing.possession=1
run "set not an assignment" 1 "is not FIELD=VALUE" -- set "$good" player.Gold
[ "$before" = "$(cat "$good"/*.dat | md5sum)" ] || { echo "FAIL set: a refused set changed a file"; failures=$((failures + 1)); }
run "set empty" 1 "playerInfo.dat is missing" -- set "$empty" player.Gold=1
run "set damaged" 1 "optionInfo.dat is missing" -- set "$damaged" option.vib=false
printf 'x' > "$damaged/optionInfo.dat"
run "set unusable" 1 "optionInfo.dat is unusable .*run savetool recover first" -- set "$damaged" option.vib=false
run "set missing" 2 "is not a directory" -- set "$missing" player.Gold=1
run "set nothing" 2 "needs at least one" -- set "$good"

[ "$failures" = 0 ] && echo "all savetool command-line cases passed" || { echo "$failures case(s) failed"; exit 1; }

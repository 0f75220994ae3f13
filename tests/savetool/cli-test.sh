#!/usr/bin/env bash
# savetool's commands on a good, an empty, a damaged and a missing directory: exit statuses
# and the lines that matter.  cli-test.sh SAVETOOL GOLDEN_DIR WORK_DIR
# Every command is held to one table of exit statuses: 0 all is well, 1 a problem found in the
# files, 2 a command line savetool cannot use.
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

run "help" 0 "^usage: savetool" "recover DIR" "^  1  a problem found in the files" "^  2  a command line" -- help
run "no arguments" 0 "^usage: savetool" --
run "unknown command" 2 "unknown command" "^usage" -- frobnicate "$good"
for command in check dump recover; do
  run "$command without DIR" 2 "$command needs DIR" "^usage" -- "$command"
  run "$command with two DIRs" 2 "$command takes DIR alone" "^usage" -- "$command" "$good" "$empty"
done
run "set without DIR" 2 "set needs DIR" -- set

run "check good" 0 "^playerInfo.dat: good" "^QuestInfo.dat: good" -- check "$good"
run "check empty" 1 "holds none of the six save files" "^playerInfo.dat: missing" -- check "$empty"
mv "$good/ItemInfo.dat" "$work/ItemInfo.dat"
run "check with a file missing" 1 "^ItemInfo.dat: missing" "^playerInfo.dat: good" -- check "$good"
mv "$work/ItemInfo.dat" "$good/ItemInfo.dat"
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
# recover on a directory it may not change: nothing moved, nothing written, status 1. The
# directory is made read-only by a bind mount in a mount namespace of its own (as root; else in
# a user namespace), so that root, who may write anywhere else, is held too.
readonly_recover() {
  unshare --mount --propagation private sh -c 'mount --bind "$1" "$1" && mount -o remount,ro,bind "$1" && shift && exec "$@"' \
    sh "$damaged" "$@" 2>/dev/null ||
  unshare --user --map-root-user --mount sh -c 'mount --bind "$1" "$1" && mount -o remount,ro,bind "$1" && shift && exec "$@"' \
    sh "$damaged" "$@" 2>/dev/null
}
if readonly_recover true; then
  before="$(ls "$damaged" | md5sum)"
  out="$(readonly_recover "$tool" recover "$damaged" 2>&1)"; status=$?
  if [ "$status" != 1 ] || ! grep -q "^playerInfo.dat: could not be moved aside; left as it was" <<<"$out"; then
    echo "FAIL recover read-only: status $status, want 1 and \"could not be moved aside\""; echo "$out" | sed 's/^/    /'; failures=$((failures + 1))
  elif [ "$before" != "$(ls "$damaged" | md5sum)" ]; then
    echo "FAIL recover read-only: the directory changed"; failures=$((failures + 1))
  else
    echo "ok   recover read-only"
  fi
else
  echo "skip recover read-only: no mount namespace can be made here"
fi
run "recover damaged" 0 \
  "^playerInfo.dat: kept 15 of 24 members of Player read whole.*kept as playerInfo.dat.corrupt$" \
  "^optionInfo.dat: nothing could be read; written anew with the game's defaults; the original is kept as optionInfo.dat.corrupt$" \
  "^catsInfo.dat: kept [0-9]+ of 20 Cats records read whole" -- recover "$damaged"
cmp -s <(head -c 540 "$golden/varied-playerInfo.dat") "$damaged/playerInfo.dat.corrupt" ||
  { echo "FAIL recover damaged: the original is not kept byte for byte"; failures=$((failures + 1)); }
cmp -s <(printf 'not a save file') "$damaged/optionInfo.dat.corrupt" ||
  { echo "FAIL recover damaged: the unreadable original is not kept byte for byte"; failures=$((failures + 1)); }
run "check after recover" 0 "^playerInfo.dat: good" "^catsInfo.dat: good" "^optionInfo.dat: good" \
  "^kept aside: playerInfo.dat.corrupt" "^kept aside: optionInfo.dat.corrupt: record at byte 0" -- check "$damaged"
run "recover again" 0 "nothing to recover" -- recover "$damaged"
{ "$tool" dump "$damaged" 2>/dev/null || true; } | grep -q '"awareness":2000000,"achRate":0,' ||
  { echo "FAIL recover: the salvaged player is not what was read"; failures=$((failures + 1)); }
# The file written for the unreadable one holds the options a new player starts with: the
# first-start file's values.
want_option="$("$tool" dump "$golden" | grep -o '"option":{[^}]*}')"
[ -n "$want_option" ] || { echo "FAIL: the first-start files hold no options"; failures=$((failures + 1)); }
{ "$tool" dump "$damaged" 2>/dev/null || true; } | grep -qF "$want_option" ||
  { echo "FAIL recover: the options written anew are not the game's defaults ($want_option)"; failures=$((failures + 1)); }

run "set good" 0 "^player.Gold: 123456 -> 500$" "^cats.3.exp: 300 -> 100$" "^items.catToy.possession: 1 -> 2$" \
  "^player.coupon.1: true -> false$" -- set "$good" player.Gold=500 cats.3.exp=100 items.catToy.possession=2 player.coupon.1=false
"$tool" dump "$good" | grep -q '"Gold":500,' || { echo "FAIL set good: not written"; failures=$((failures + 1)); }
before="$(cat "$good"/*.dat | md5sum)"
# An assignment savetool cannot use is the command line's fault (2), whatever follows it.
while IFS='|' read -r name message assignment; do
  run "set $name" 2 "$message; nothing was changed" -- set "$good" player.Gold=7 "$assignment"
done <<'CASES'
out of range|"exp" is kept within 0 to 2000 by the game|cats.3.exp=5000
a volume out of range|"bgmVol" is kept within 0 to 1 by the game|option.bgmVol=1.5
not a number|"Gold" takes a whole number, not "lots"|player.Gold=lots
not a flag|"vib" takes true or false, not "maybe"|option.vib=maybe
an unknown field|Player has no member "Golde"|player.Golde=1
an unknown item|no item named "nothing"|items.nothing.possession=1
an unknown section|"wallet" is none of player, option, cats, cans, items, quests|wallet.Gold=1
not an assignment|"player.Gold" is not FIELD=VALUE \(say player.Gold=500\)|player.Gold
CASES
[ "$before" = "$(cat "$good"/*.dat | md5sum)" ] || { echo "FAIL set: a refused set changed a file"; failures=$((failures + 1)); }
run "set empty" 1 "playerInfo.dat is missing" -- set "$empty" player.Gold=1
run "set not an assignment, on an empty directory" 2 "is not FIELD=VALUE" -- set "$empty" player.Gold
mv "$damaged/optionInfo.dat" "$work/optionInfo.dat"
run "set with its file missing" 1 "optionInfo.dat is missing" -- set "$damaged" option.vib=false
printf 'x' > "$damaged/optionInfo.dat"
run "set unusable" 1 "optionInfo.dat is unusable .*run savetool recover first" -- set "$damaged" option.vib=false
run "set missing" 2 "is not a directory" -- set "$missing" player.Gold=1
run "set nothing" 2 "needs at least one" -- set "$good"

[ "$failures" = 0 ] && echo "all savetool command-line cases passed" || { echo "$failures case(s) failed"; exit 1; }

#!/usr/bin/env bash
# command-line-test.sh CATCOUNTER WORK_DIR: lines the program must refuse, run as a process with
# a home and a data home of the test's own, so that a line taken by mistake shows as a profile
# written where the player's own would be.
set -uo pipefail
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; work="$2"
rm -rf "$work"; mkdir -p "$work"
failures=0
home="$work/home"; xdg="$work/xdg"; mkdir -p "$home" "$xdg"
printf 'frames 5\ndump\n' > "$work/script.txt"

# refused NAME PATTERN -- ARGS: the program, without a display, refuses ARGS with status 2 and a
# line matching PATTERN, opens no window and writes no profile in the default data directory.
refused() {
  local name="$1" pattern="$2"; shift 3
  local out status
  out="$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$xdg" XDG_CONFIG_HOME="$work/config" \
           timeout 60 "$program" "$@" 2>&1)"; status=$?
  if [ "$status" != 2 ]; then
    echo "FAIL $name: exit status $status, want 2"; echo "$out" | sed 's/^/    /'; failures=$((failures + 1))
  elif ! grep -Eq -- "$pattern" <<<"$out"; then
    echo "FAIL $name: no line matches /$pattern/"; echo "$out" | sed 's/^/    /'; failures=$((failures + 1))
  elif grep -Eq -- "cannot open the window|no display|cannot start SDL" <<<"$out"; then
    echo "FAIL $name: it tried a window first"; echo "$out" | sed 's/^/    /'; failures=$((failures + 1))
  elif [ -n "$(ls -A "$xdg")" ]; then
    echo "FAIL $name: it wrote into the default data directory:"; ls -R "$xdg" | sed 's/^/    /'; failures=$((failures + 1))
    rm -rf "${xdg:?}"/*
  else
    echo "ok   $name"
  fi
}

# An empty value for any option that takes a path: an unset variable in `--data-dir "$DIR"`.
while read -r option type rest; do
  refused "$option \"\"" "^catcounter: $option: needs a value \($type\), not an empty one$" -- \
    --headless --script "$work/script.txt" $rest "$option" ""
done <<'CASES'
--data-dir DIR
--assets DIR
--record FILE
--screenshot FILE
--font FILE
CASES
refused '--script ""' '^catcounter: --script: needs a value \(FILE\), not an empty one$' -- --headless --data-dir "$work/data" --script ""
# The same in window mode: refused before the window is tried.
refused 'window --data-dir ""' '^catcounter: --data-dir: needs a value \(DIR\), not an empty one$' -- --data-dir ""

# A scene that is not one of the game's: every scene named, and no window tried first.
scenes='the scenes are Title, TinlarkNIntro and GameScene$'
refused "window --scene bogus" "^catcounter: --scene: no scene is named bogus; $scenes" -- --scene bogus
refused "headless --scene bogus" "^catcounter: --scene: no scene is named bogus; $scenes" -- \
  --headless --data-dir "$work/data" --script "$work/script.txt" --scene bogus

# --help names the scenes too.
help="$("$program" --help)" || { echo "FAIL --help: non-zero status"; failures=$((failures + 1)); }
grep -q -- "--scene NAME .*: Title, TinlarkNIntro or GameScene$" <<<"$help" && echo "ok   --help lists the scenes" ||
  { echo "FAIL --help does not list the scenes"; echo "$help" | sed 's/^/    /'; failures=$((failures + 1)); }

# And a good line still plays where it is told to.
out="$(cd "$work" && HOME="$home" XDG_DATA_HOME="$xdg" "$program" --headless --data-dir "$work/data" --scene GameScene \
         --script "$work/script.txt" 2>&1)" && grep -q '"scene":{"name":"GameScene"}' <<<"$out" && [ -e "$work/data/playerInfo.dat" ] &&
  [ -z "$(ls -A "$xdg")" ] && echo "ok   a good line" ||
  { echo "FAIL a good line did not play in its own data directory"; echo "$out" | head -c 400 | sed 's/^/    /'; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "all command-line cases passed" || { echo "$failures case(s) failed"; exit 1; }

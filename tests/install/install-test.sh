#!/usr/bin/env bash
# install-test.sh BUILD_DIR WORK_DIR: installs BUILD_DIR into WORK_DIR/prefix and checks the
# installed game as a user meets it: files where the freedesktop conventions put them, a valid
# .desktop entry, the game run headless on a script from another directory with nothing telling
# it where its assets are, and the savetool beside it reading what the game saved.
set -uo pipefail
build="$1"; work="$2"
prefix="$work/prefix"; data="$work/data"
rm -rf "$work"; mkdir -p "$work" "$data"
fail() { echo "FAIL: $*"; exit 1; }

# An install from a tree where nothing is built yet stops at once, saying what to build, and
# installs nothing.
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cmake -S "$src" -B "$work/unbuilt" -DCATCOUNTER_TESTS=OFF >"$work/unbuilt.log" 2>&1 || { cat "$work/unbuilt.log"; fail "a second tree did not configure"; }
if cmake --install "$work/unbuilt" --prefix "$work/unbuilt-prefix" >"$work/unbuilt-install.log" 2>&1; then
  fail "an install of an unbuilt tree went through"
fi
tr -s ' \n' ' ' <"$work/unbuilt-install.log" | grep -q "is not built: run cmake --build $work/unbuilt --target shipped first" ||
  { cat "$work/unbuilt-install.log"; fail "an install of an unbuilt tree did not say what to build"; }
[ ! -e "$work/unbuilt-prefix" ] || fail "an install of an unbuilt tree installed something"
rm -rf "$work/unbuilt"

# Everything the install needs is built (the icons are a target of their own).
cmake --build "$build" --target shipped -j2 >/dev/null || fail "the build failed"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }

for f in bin/catcounter bin/savetool share/catcounter/assets/settings.ini \
         share/catcounter/assets/Images/Title/Title.svg share/catcounter/assets/Skeletons/cat.skel \
         share/catcounter/assets/sounds/music.snd share/applications/catcounter.desktop \
         share/icons/hicolor/scalable/apps/catcounter.svg; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/catcounter.png"
  [ -s "$png" ] || fail "the ${size}x${size} icon is not installed"
  # A PNG whose header gives the size of its folder.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done
[ -x "$prefix/bin/catcounter" ] || fail "the game is not executable"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/catcounter.desktop" || fail "desktop-file-validate refused the entry"
else
  fail "desktop-file-validate is missing (apt-get install desktop-file-utils)"
fi

# The installed game, from an unrelated directory, with no assets variable: the title, the
# start button, the intro skipped, then play; it saves its six files.
cat > "$work/script.txt" <<'SCRIPT'
frames 30
click StartButton
seconds 3
dump
SCRIPT
run() {
  (cd "$work" && env -u CATCOUNTER_ASSETS "$prefix/bin/catcounter" --headless --data-dir "$data" \
     --seed 7 --script "$work/script.txt")
}
out="$(run 2>&1)" || { echo "$out"; fail "the installed game did not run its script"; }
grep -q "missing picture\|missing skeleton" <<<"$out" && { echo "$out"; fail "the installed game missed assets"; }
"$prefix/bin/savetool" check "$data" >"$work/check.txt" || { cat "$work/check.txt"; fail "the installed savetool found a problem in what the game saved"; }
grep -q "^playerInfo.dat: good" "$work/check.txt" || fail "the game saved no profile"

# The assets it read are the installed ones, not the source tree's it was built from (which
# exists on this machine): every asset file the game opens is under the prefix.
if command -v strace >/dev/null && strace -f -qq -e trace=none true 2>/dev/null; then
  # (A sanitizer build's leak check cannot run under ptrace.)
  (cd "$work" && env -u CATCOUNTER_ASSETS ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" strace -f -qq -e trace=open,openat -o "$work/trace.txt" \
     "$prefix/bin/catcounter" --headless --data-dir "$data" --seed 7 --script "$work/script.txt" >/dev/null) ||
    fail "the installed game did not run under strace"
  opened="$(grep -o '"[^"]*/assets/[^"]*"' "$work/trace.txt" | tr -d '"' | sort -u)"
  [ -n "$opened" ] || fail "the installed game opened no asset file"
  outside="$(grep -v "^$prefix/share/catcounter/assets/" <<<"$opened" || true)"
  [ -z "$outside" ] || { echo "$outside" | head; fail "the installed game read assets from outside its prefix"; }
  grep -q "^$prefix/share/catcounter/assets/settings.ini$" <<<"$opened" || fail "the installed settings were not read"
else
  echo "note: strace cannot trace here; which assets the game read was not checked"
fi
# The Debian package: the same files under /usr, and every library its programs link declared.
if command -v dpkg-deb >/dev/null; then
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
  deb="$(ls "$work"/deb/catcounter_*.deb 2>/dev/null | head -1)"
  [ -n "$deb" ] || fail "cpack made no .deb"
  contents="$(dpkg-deb -c "$deb")"
  for f in ./usr/bin/catcounter ./usr/bin/savetool ./usr/share/applications/catcounter.desktop \
           ./usr/share/icons/hicolor/256x256/apps/catcounter.png ./usr/share/catcounter/assets/settings.ini; do
    grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
  done
  # Nothing but what ships: no test, benchmark or build file.
  strays="$(grep -oE ' \./usr/bin/[^ ]+$' <<<"$contents" | grep -vE '/(catcounter|savetool)$' || true)"
  [ -z "$strays" ] || fail "the package holds programs that do not ship: $strays"

  # The package names in Depends ("a (>= 1), b | c" -> a b c).
  depends="$(dpkg-deb -f "$deb" Depends)"
  declared="$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/:.*//; s/^ *//; s/ *$//' | grep . | sort -u)"
  if [ -e "$build/src/platform/sdl" ]; then
    grep -qx fonts-nanum <<<"$declared" || fail "the package does not declare the font fonts-nanum (Depends: $depends)"
  fi
  # What a clean machine installs with them: the declared packages and everything they depend on.
  installable="$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
                   --no-replaces --no-enhances $declared 2>/dev/null | grep -v '^ ' | sed 's/:.*//; s/^<//; s/>$//' | sort -u)"
  # The Debian package that owns a library file (the /lib and /usr/lib spellings of one file).
  owner() {
    local path="$1" p
    for p in "$path" "$(readlink -f "$path")" "${path#/usr}" "/usr${path}"; do
      dpkg -S "$p" 2>/dev/null | head -1 | sed 's/:.*//; s/, .*//' | grep . && return 0
    done
    return 1
  }
  extracted="$work/deb/root"
  rm -rf "$extracted"; dpkg-deb -x "$deb" "$extracted"
  for program in "$extracted"/usr/bin/*; do
    name="${program##*/}"
    direct="$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
    [ -n "$direct" ] || fail "$name links no library at all (readelf found none)"
    # Every library it loads at start, with the file the loader finds on this machine.
    while read -r soname path; do
      [ -n "$path" ] || continue
      pkg="$(owner "$path")" || fail "$name links $soname ($path), which no Debian package holds"
      if grep -qx "$soname" <<<"$direct"; then
        # A library the program itself links: its package is named in Depends.
        grep -qx "$pkg" <<<"$declared" || fail "$name links $soname of the package $pkg, which the package does not declare (Depends: $depends)"
      else
        # One that a linked library brings: a clean machine installs it with the declared ones.
        grep -qx "$pkg" <<<"$installable" || fail "$name loads $soname of the package $pkg, which no declared dependency brings"
      fi
    done < <(ldd "$program" | sed -n 's/^[[:space:]]*\([^ ]*\) => \(\/[^ ]*\) .*/\1 \2/p')
  done
fi
echo "installed into $prefix: files, icons, .desktop entry, headless run, savetool and package all good"

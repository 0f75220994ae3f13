#!/usr/bin/env bash
# fresh-root-test.sh BUILD_DIR WORK_DIR: the Debian package on a clean machine. A minimal Debian
# of this machine's release is made in WORK_DIR/root by debootstrap; apt inside it installs the
# package from BUILD_DIR (and so whatever its Depends bring, nothing more); then the installed
# game starts there headless on a script, from its installed assets, and savetool reads what it
# saved. A library the package forgets to declare stops the game at its start.
# Needs root (debootstrap, chroot) and this machine's Debian mirror; exits 77 (skipped) when
# not run as root.
set -uo pipefail
build="$(cd "$1" && pwd)"; work="$2"
fail() { echo "FAIL: $*"; exit 1; }
if [ "$(id -u)" != 0 ]; then echo "skipped: making a fresh root needs root"; exit 77; fi
for tool in debootstrap chroot unshare dpkg-deb; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
mkdir -p "$work"; work="$(cd "$work" && pwd)"
root="$work/root"
# A root left by an interrupted run goes first; nothing is mounted in it outside a run (every
# mount below lives in a mount namespace of its own), and rm stays on this file system.
rm -rf --one-file-system "$root" "$work/deb"
started=$SECONDS

cmake --build "$build" --target shipped -j2 >/dev/null || fail "the build failed"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb="$(ls "$work"/deb/catcounter_*.deb 2>/dev/null | head -1)"
[ -n "$deb" ] || fail "cpack made no .deb"

# This machine's release and mirror, so the root is what a user of this machine would have.
. /etc/os-release
suite="${VERSION_CODENAME:-}"
[ -n "$suite" ] || fail "/etc/os-release names no release"
mirror="$(grep -h -m1 -oE '^URIs: *[^ ]+' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1 | sed 's/^URIs: *//')"
[ -n "$mirror" ] || mirror="$(grep -h -m1 -oE '^deb +(\[[^]]*\] +)?[^ ]+' /etc/apt/sources.list 2>/dev/null | head -1 | awk '{print $NF}')"
[ -n "$mirror" ] || fail "no Debian mirror found in /etc/apt"

# The downloads are kept in the build tree, so a second run fetches nothing again.
cache="$build/test-tmp/fresh-root-cache"; mkdir -p "$cache/debootstrap" "$cache/apt"
unshare --mount --propagation private debootstrap --variant=minbase --cache-dir="$cache/debootstrap" \
  "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 || { tail -20 "$work/debootstrap.log"; fail "debootstrap failed"; }
made=$SECONDS

# inroot CMD...: CMD inside the root, with its own /proc (the game finds its assets through
# /proc/self/exe) and apt's download cache, both gone when CMD ends.
inroot() {
  unshare --mount --propagation private --fork --pid sh -c '
    root="$1"; cache="$2"; shift 2
    mount -t proc proc "$root/proc" && mount --bind "$cache" "$root/var/cache/apt/archives" &&
      exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"' \
    inroot "$root" "$cache/apt" "$@"
}
cp "$deb" "$root/tmp/catcounter.deb"
inroot apt-get update >"$work/apt.log" 2>&1 || { tail -20 "$work/apt.log"; fail "apt-get update failed in the fresh root"; }
inroot env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends /tmp/catcounter.deb \
  >>"$work/apt.log" 2>&1 || { tail -20 "$work/apt.log"; fail "apt could not install the package in the fresh root"; }
installed=$SECONDS

out="$(inroot /usr/bin/catcounter --version 2>&1)" || { echo "$out"; fail "the installed game does not start"; }
grep -q "^catcounter " <<<"$out" || fail "the installed game's --version says: $out"
cat >"$root/tmp/script.txt" <<'SCRIPT'
frames 30
click StartButton
seconds 3
dump
SCRIPT
out="$(cd / && inroot /usr/bin/catcounter --headless --data-dir /tmp/data --seed 7 --script /tmp/script.txt 2>&1)" ||
  { echo "$out" | tail -20; fail "the installed game did not run its script in the fresh root"; }
grep -qE "missing picture|missing skeleton|settings.ini is missing" <<<"$out" && { echo "$out" | grep missing | head; fail "the installed game missed its assets"; }
grep -q '"scene":' <<<"$out" || fail "the installed game printed no dump"
check="$(inroot /usr/bin/savetool check /tmp/data 2>&1)" || { echo "$check"; fail "the installed savetool found a problem in what the game saved"; }
grep -q "^playerInfo.dat: good" <<<"$check" || fail "the game saved no profile in the fresh root"
[ -e "$root/usr/share/fonts/truetype/nanum/NanumGothic.ttf" ] || fail "the package did not bring its font"

rm -rf --one-file-system "$root"
echo "fresh root: made in $((made - started)) s, package installed in $((installed - made)) s; the game and savetool run there"

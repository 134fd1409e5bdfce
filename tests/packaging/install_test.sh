#!/usr/bin/env bash
# Installs the package in a throw-away root, plays a little on it and removes it.
# Usage: tests/packaging/install_test.sh cavetap_VERSION_ARCH.deb
#
# As root with debootstrap and the Debian archive at hand, the root is a fresh
# minimal Debian made by debootstrap (reusing this machine's package cache), and
# the package goes in and out with apt-get and dpkg as on a player's machine.
# Otherwise (or with CAVETAP_INSTALL_TEST=unpack) the package is unpacked with
# dpkg-deb -x and the game runs from there on this machine's libraries.
set -euo pipefail
deb="$(realpath "${1:?usage: install_test.sh PACKAGE.deb}")"
version=$(dpkg-deb -f "$deb" Version)
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
mirror=${CAVETAP_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=/var/cache/apt/archives
work=$(mktemp -d /tmp/cavetap-install-test-XXXXXX)
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true; done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
fail() { echo "install test: $*" >&2; exit 1; }

# The short game every way of installing plays: a language, a few taps, a
# screenshot (the text in the packaged font), the gold it earned.
play() {  # the console's script, drawing its screenshot at $1
  printf 'call LocalManage.LanguageJp\nwait 2\ntap 540 960\ntap 540 960\nwait 2\nscreenshot %s\nget Gold\n' "$1"
}
check_play() {  # the console's output
  local output=$1
  [[ "$output" != *error:* ]] || fail "the console reported an error: $output"
  [[ "$(tail -n 1 <<<"$output")" =~ ^[0-9.e+]+$ ]] || fail "the console did not answer get Gold: $output"
}

mode=${CAVETAP_INSTALL_TEST:-}
if [ -z "$mode" ]; then
  mode=unpack
  if [ "$(id -u)" -eq 0 ]; then
    command -v debootstrap >/dev/null ||
      { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null; } || true
    command -v debootstrap >/dev/null && mode=chroot
  fi
fi

if [ "$mode" = chroot ]; then
  root="$work/root"
  echo "install test: making a minimal $suite root with debootstrap"
  if ! timeout 600 debootstrap --variant=minbase --cache-dir="$cache" "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
    tail -5 "$work/debootstrap.log" >&2
    echo "install test: debootstrap failed (no archive?); unpacking the package instead" >&2
    rm -rf --one-file-system "$root"
    mode=unpack
  fi
fi

if [ "$mode" = chroot ]; then
  for dir in proc dev/pts; do mkdir -p "$root/$dir"; done
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  mount --bind "$cache" "$root/var/cache/apt/archives" && mounted+=("$root/var/cache/apt/archives")
  cp "$deb" "$root/tmp/cavetap.deb"
  clean=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive)
  in_root() { chroot "$root" "${clean[@]}" "$@"; }
  timeout 600 chroot "$root" "${clean[@]}" apt-get update -qq
  echo "install test: apt-get install ./$(basename "$deb")"
  timeout 900 chroot "$root" "${clean[@]}" apt-get install -y -qq --no-install-recommends /tmp/cavetap.deb >"$work/apt.log" 2>&1 ||
    { tail -20 "$work/apt.log" >&2; fail "the package does not install"; }
  [ "$(in_root dpkg-query -W -f='${Status}' cavetap)" = "install ok installed" ] || fail "dpkg does not list cavetap as installed"
  [ "$(in_root cavetap --version)" = "cavetap $version" ] || fail "cavetap --version does not say $version"
  [[ "$(in_root cavetap --help)" == *$'now from\n/usr/share/games/cavetap.'* ]] || fail "the game does not read /usr/share/games/cavetap"
  check_play "$(play /tmp/cavetap-install-test.png | in_root cavetap console)"
  [ -s "$root/tmp/cavetap-install-test.png" ] || fail "the screenshot was not drawn"
  for file in /usr/share/applications/cavetap.desktop /usr/share/icons/hicolor/48x48/apps/cavetap.png \
              /usr/share/man/man6/cavetap.6.gz /usr/share/doc/cavetap/copyright; do
    [ -f "$root$file" ] || fail "$file is not installed"
  done
  echo "install test: dpkg --purge cavetap"
  in_root dpkg --purge cavetap >"$work/purge.log" 2>&1 || { cat "$work/purge.log" >&2; fail "the package does not remove"; }
  in_root dpkg-query -W cavetap >/dev/null 2>&1 && [ "$(in_root dpkg-query -W -f='${Status}' cavetap)" != "not-installed" ] &&
    fail "dpkg still lists cavetap"
  for left in /usr/games/cavetap /usr/share/games/cavetap /usr/share/applications/cavetap.desktop /usr/share/doc/cavetap; do
    [ ! -e "$root$left" ] || fail "$left is left behind after removal"
  done
  echo "install test: installed in a fresh $suite root, played, removed: passed"
else
  root="$work/unpacked"
  echo "install test: dpkg-deb -x (no throw-away Debian root here)"
  dpkg-deb -x "$deb" "$root"
  game="$root/usr/games/cavetap"
  [ "$("$game" --version)" = "cavetap $version" ] || fail "cavetap --version does not say $version"
  # Unpacked anywhere, the program finds its data beside its folder.
  [[ "$(env -u CAVETAP_DATA_DIR "$game" --help)" == *$'now from\n'"$root/usr/share/games/cavetap."* ]] ||
    fail "the unpacked game does not read its own data"
  check_play "$(play "$work/screenshot.png" | env -u CAVETAP_DATA_DIR XDG_CACHE_HOME="$work/cache" "$game" console)"
  [ -s "$work/screenshot.png" ] || fail "the screenshot was not drawn"
  rm -rf "$root"
  [ ! -e "$root" ] || fail "the unpacked tree could not be removed"
  echo "install test: unpacked, played, removed: passed"
fi

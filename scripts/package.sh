#!/usr/bin/env bash
# Builds the Debian package cavetap_VERSION_ARCH.deb from a Release tree of the
# game alone (no tests, no benchmarks) and checks it with lintian,
# desktop-file-validate and appstreamcli. Installs what that needs first.
# Usage: scripts/package.sh [BUILD_DIR] [extra cmake arguments...]   (default build-package/)
# The package is left in BUILD_DIR; its path is the last line printed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-package}"
shift || true

packages=(build-essential cmake ninja-build pkg-config libsqlite3-dev nlohmann-json3-dev zlib1g-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libunibreak-dev libdeflate-dev fonts-noto-cjk
          dpkg-dev file lintian desktop-file-utils appstream)
# shellcheck source=scripts/install_missing.sh
source "$root/scripts/install_missing.sh"
install_missing "${packages[@]}"

# The installed game reads its data from /usr/share/games/cavetap; hardened as Debian builds its packages.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCAVETAP_TESTS=OFF -DCAVETAP_BENCH=OFF \
      -DCAVETAP_DATA_DIR=/usr/share/games/cavetap -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
      "-DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection -fcf-protection" \
      "-DCMAKE_EXE_LINKER_FLAGS=-Wl,-z,relro -Wl,-z,now" "$@" >/dev/null
# The changelog and the metadata name this version as their newest release.
version=$(sed -n 's/^project(cavetap VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
changelog=$(dpkg-parsechangelog -l "$root/packaging/changelog" -S Version)
release=$(grep -o -m 1 '<release version="[^"]*"' "$root/packaging/org.cavetap.cavetap.metainfo.xml.in" | cut -d'"' -f2)
if [ "$changelog" != "$version" ] || [ "$release" != "$version" ]; then
  echo "package.sh: the version is $version, but packaging/changelog's newest entry is $changelog and" \
       "the metadata's newest release is $release: add this release to both" >&2
  exit 1
fi
ninja -C "$build" cavetap cavetap_package_files
rm -f "$build"/cavetap_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/cavetap_*.deb)

# The checks: lintian's errors fail the build (its warnings are printed), and so
# does anything the two validators say.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/cavetap.desktop"
# The metadata, and that it agrees with the menu entry and the icons.
appstreamcli validate-tree --no-net --pedantic "$unpacked" >/dev/null
lintian --fail-on error "$deb" || {
  echo "package.sh: lintian found errors in $deb" >&2
  exit 1
}
echo "$deb"

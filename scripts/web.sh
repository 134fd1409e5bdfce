#!/usr/bin/env bash
# Builds cavetap as a web page: build-web/site/ holds everything a static host
# serves (index.html, the game's wasm, js and data, the manifest, the service
# worker and the icon). Usage:
#   scripts/web.sh            install what is missing, build the libraries (once) and the page
#   scripts/web.sh --serve    the same, then serve the page on http://localhost:8080/
#   scripts/web.sh --test     the same, then play the page in headless Chromium (web/test/) and run the
#                             unit suite under node
# Everything comes from Debian: emscripten builds the game, and the libraries
# it links (SDL2 with ttf, image and mixer, FreeType, HarfBuzz, libpng, zlib,
# SQLite) are built from Debian's source packages into a sysroot
# kept in build-web/sysroot until one of their versions changes.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-web"
serve=false
testing=false
for argument in "$@"; do
  case "$argument" in
    --serve) serve=true ;;
    --test) testing=true ;;
    *) echo "usage: scripts/web.sh [--serve | --test]" >&2; exit 2 ;;
  esac
done

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# --- what the build needs --------------------------------------------------
packages=(emscripten nodejs cmake ninja-build pkg-config python3 python3-fonttools dpkg-dev tcl fonts-noto-cjk
          nlohmann-json3-dev brotli)
# The page's tests: Debian's Chromium, driven by puppeteer-core from npm (which downloads no browser).
# The unit suite under node: GoogleTest's sources.
[ "$testing" = false ] || packages+=(chromium googletest)
command -v npm >/dev/null || packages+=(npm)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
# apt-get source needs the archive's source lists.
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Enabling Debian's source packages (deb-src)"
  "${sudo[@]}" tee /etc/apt/sources.list.d/cavetap-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  updated=false
else
  updated=true
fi
if ((${#missing[@]})) || [ "$updated" = false ]; then
  "${sudo[@]}" apt-get update -qq
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

# emcc runs on node: Debian's emscripten finds its JavaScript modules (acorn)
# in Debian's node folder, whichever node is first on the PATH.
export NODE_PATH=/usr/share/nodejs
export EMCC_SKIP_SANITY_CHECK=1
# --- the libraries ---------------------------------------------------------
sources=(zlib libpng1.6 freetype harfbuzz libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer sqlite3)
# (libunibreak, which the desktop breaks lines with, is not among them: the
# archive does not serve its source; src/view/break_opportunities_web.cpp stands in.)

source_version() { apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1; }
recipe=1  # raised when a library is built differently
key="$(echo "recipe $recipe"; for s in "${sources[@]}"; do echo "$s $(source_version "$s")"; done)"
# The libraries are kept outside the work tree, so that every clone on the
# machine (CI's too) builds them once for a set of versions.
cache="${CAVETAP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/cavetap-web}"
work="$cache/$(echo "$key" | sha256sum | cut -c1-16)"
sysroot="$work/sysroot"
deps="$work/deps"
# The game's libraries, never the host's, answer pkg-config.
export PKG_CONFIG_LIBDIR="$sysroot/lib/pkgconfig:$sysroot/share/pkgconfig"
unset PKG_CONFIG_PATH
if [ -f "$sysroot/.key" ] && [ "$(cat "$sysroot/.key")" = "$key" ]; then
  echo "The web libraries are built ($sysroot)"
else
  # A library that failed is taken up again where the run stopped.
  mkdir -p "$sysroot" "$deps/src"
  if [ ! -f "$deps/fetched" ]; then
    (cd "$deps/src" && echo "Fetching the source packages: ${sources[*]}" &&
       apt-get source -qq "${sources[@]}" >"$deps/apt-source.log" 2>&1) || { cat "$deps/apt-source.log"; exit 1; }
    touch "$deps/fetched"
  fi
  dir() { find "$deps/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
  done_already() { [ -f "$deps/$1.done" ]; }
  flags="-O2"
  cmake_lib() {  # NAME SOURCE_DIR [cmake arguments...]
    local name="$1" source="$2"
    shift 2
    done_already "$name" && return 0
    echo "Building $name for the web"
    emcmake cmake -S "$source" -B "$deps/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$sysroot" -DCMAKE_PREFIX_PATH="$sysroot" -DCMAKE_FIND_ROOT_PATH="$sysroot" \
      -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" >"$deps/$name.log" 2>&1 &&
      cmake --build "$deps/$name" >>"$deps/$name.log" 2>&1 &&
      cmake --install "$deps/$name" >>"$deps/$name.log" 2>&1 || { tail -40 "$deps/$name.log"; exit 1; }
    touch "$deps/$name.done"
  }
  # zlib: its configure script makes the static library alone.
  done_already zlib || { echo "Building zlib for the web" &&
    (cd "$(dir zlib)" && CFLAGS="$flags" emconfigure ./configure --static --prefix="$sysroot" &&
       emmake make -j"$(nproc)" install) >"$deps/zlib.log" 2>&1 && touch "$deps/zlib.done"; } ||
    { tail -40 "$deps/zlib.log"; exit 1; }
  cmake_lib libpng "$(dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$sysroot" -Dld-version-script=OFF
  cmake_lib freetype "$(dir freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
  cmake_lib harfbuzz "$(dir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_TESTS=OFF
  # SDL itself: no threads (any static host serves the page), the browser's
  # canvas, events and Web Audio.
  cmake_lib sdl2 "$(dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF
  cmake_lib sdl2-ttf "$(dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  cmake_lib sdl2-image "$(dir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_SAMPLES=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  cmake_lib sdl2-mixer "$(dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON
  # SQLite: the amalgamation is made on the host (it needs tclsh), then compiled
  # for one thread; one process holds the file, so the write-ahead log keeps
  # its index in memory (the browser's files have no shared memory).
  done_already sqlite || { echo "Building SQLite for the web" && (mkdir -p "$deps/sqlite" && cd "$deps/sqlite" && "$(dir sqlite3)/configure" --disable-tcl >/dev/null &&
     make sqlite3.c &&
     emcc $flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 -c sqlite3.c -o sqlite3.o &&
     emar rcs "$sysroot/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$sysroot/include/") \
    >"$deps/sqlite.log" 2>&1 && touch "$deps/sqlite.done"; } || { tail -40 "$deps/sqlite.log"; exit 1; }
  echo "$key" >"$sysroot/.key"
  cd "$root"
fi

# --- the game --------------------------------------------------------------
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The page's icons are the game's own, drawn by the desktop build's art generator.
native="$root/build/cavetap"
# It is built for this machine, so it must find this machine's libraries, not the page's.
[ -x "$native" ] || env -u PKG_CONFIG_LIBDIR "$root/scripts/setup.sh" "$root/build" >/dev/null
mkdir -p "$out/site"
for size in 192 512; do "$native" icon "$size" "$out/site/icon-$size.png"; done
emcmake cmake -S "$root" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCAVETAP_WEB_SYSROOT="$sysroot" \
  -DCAVETAP_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$out/game" --target cavetap_site

if [ "$testing" = true ]; then
  modules="$out/browser-test"
  mkdir -p "$modules"
  if ! cmp -s "$root/web/test/package.json" "$modules/package.json" || [ ! -d "$modules/node_modules/puppeteer-core" ]; then
    cp "$root/web/test/package.json" "$modules/package.json"
    (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
  fi
  cd "$out"
  CAVETAP_TEST_MODULES="$modules/node_modules" node --test "$root"/web/test/*_test.mjs

  # The unit suite under node, on node's own files, but for what cannot run there:
  native_only=(
    # the desktop program run as a process (there is none beside the suite), or forked, or killed
    'CheckTexts.*' 'CheckTextsOnOwnData.*' 'CommandLine.*' 'LayoutCheck.*' 'DataCheck.*' 'WindowOptions.*'
    'ArtCommands.*' 'SaveCommandsTest.*' 'ConsoleBinary.*' 'FolderCloudSavesInTheProgram.*' 'OneGamePerStore.*'
    'StoreOfAnotherUser.*' 'ManualPage.*' 'DataFolder.*' 'BackupsTest.AKillDuringACopyLeavesItWholeOrAbsent'
    'SqliteStoreTest.AKilledGameKeepsEveryCompletedFrameAndNeverHalfOfOne'
    # a window, a sound device, or a page to download into
    'GameWindow.*' 'GameWindowWithoutDisplay.*' 'HotkeysInAWindow.*' 'DiskAudioTest.*' 'SaveFileMenuTest.*'
    # threads that answer while the test waits (the web build has none)
    'FolderCloudSavesTest.*' 'SimulatedAdService.*' 'CloudSaveFlowTest.AnswersThatComeWhileFramesRunAreHandedOver'
    # SDL's own stretch as the page's SDL has it: without SSE2 it cuts off the fraction between its vertical
    # and horizontal passes, where the desktop's keeps it; the game's stretch gives the desktop's bytes on both
    'StretchLinear.GivesSdlsBytes'
    # a file size limit (setrlimit), and time zones (the browser's zone is used, TZ is not)
    'SqliteStoreTest.AFullDiskIsSaidOnceAndSoIsTheEndOfIt' 'DeviceClock.LocalReadingFollowsTheTimeZoneRules'
    'PlayClock.AbsenceAcrossADaylightSavingChangeCountsTheWallClock'
    # the running program's file and file times finer than a second, which tell builds apart for the
    # layout's mark (a page has neither, so it makes no mark and checks its layout at every launch)
    'LayoutMark.NoneIsMadeForAProgramOrDataThatCannotBeToldApart' 'LayoutMark.AProgramsStampFollowsItsFile'
  )
  cmake --build "$out/game" --target cavetap_node_tests
  filter="-$(IFS=:; echo "${native_only[*]}")"
  cache_dir="$(mktemp -d)"
  trap 'rm -rf "$cache_dir"' EXIT
  (cd "$out/game/node-tests" && CAVETAP_DATA_DIR="$root/data" XDG_CACHE_HOME="$cache_dir" \
     node --no-experimental-fetch cavetap_tests.js --gtest_brief=1 --gtest_filter="$filter")
fi

if [ "$serve" = true ]; then
  echo "Serving the game on http://localhost:8080/ (Ctrl-C stops)"
  exec python3 "$root/web/serve.py" "$out/site" 8080
fi

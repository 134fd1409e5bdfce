#!/usr/bin/env bash
# Installs what building and testing cavetap needs on Debian, then configures
# and builds it. Usage: scripts/setup.sh [BUILD_DIR] [extra cmake arguments...]
# CAVETAP_BUILD_TARGETS names the targets to build (default: everything).
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config libsqlite3-dev libgtest-dev libgmock-dev
          libbenchmark-dev nlohmann-json3-dev tzdata libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
          fonts-noto-cjk xvfb libgl1-mesa-dri xdotool x11-utils zlib1g-dev libunibreak-dev
          libdeflate-dev)
# A libFuzzer build (-DCAVETAP_FUZZ=ON with clang) needs clang and its fuzzer runtime.
case " ${*:2} ${CXX:-} " in
  *-DCAVETAP_FUZZ=ON*) case " ${*:2} ${CXX:-} " in *clang*) packages+=(clang libclang-rt-14-dev) ;; esac ;;
esac

# shellcheck source=scripts/install_missing.sh
source "$(dirname "$0")/install_missing.sh"
install_missing "${packages[@]}"

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
read -r -a targets <<<"${CAVETAP_BUILD_TARGETS:-}"
ninja -C "$build" "${targets[@]}"

#!/usr/bin/env bash
# Sets up, builds and starts the game on your saved game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Only the game itself is built, not the tests and benchmarks.
CAVETAP_BUILD_TARGETS=cavetap "$root/scripts/setup.sh" "$root/build"
exec "$root/build/cavetap" "$@"

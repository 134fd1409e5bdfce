#!/usr/bin/env bash
# The pacing report: runs the balance simulator for every strategy (400 hours
# of play each, in parallel), prints the table of the README (hours of play at
# which each cave opened) and redraws docs/pacing.svg from the greedy tapper.
# Usage: scripts/pacing.sh [BUILD_DIR] [HOURS]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
hours="${2:-400}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

runs=("greedy" "idle" "patient" "active" "active --videos")
for i in "${!runs[@]}"; do
  extra=()
  [ "${runs[$i]}" = greedy ] && extra=(--svg "$root/docs/pacing.svg")
  # shellcheck disable=SC2086
  "$build/cavetap" simulate --hours "$hours" --strategy ${runs[$i]} "${extra[@]}" >"$out/$i" 2>/dev/null &
done
wait

hoursOf() {  # the hours at which cave $2 opened in run $1, or "over N"
  awk -v cave="$2" -v limit="$hours" '
    $1 == "cave" && $2 == cave { split($3, t, ":"); printf "%.2f", t[1] + t[2] / 60 + t[3] / 3600; found = 1 }
    END { if (!found) printf "over %s", limit }' "$out/$1"
}

echo "| cave | greedy | idle | patient | active | active, videos |"
echo "|---|---|---|---|---|---|"
for cave in 2 3 4 5 6 7 8 9; do
  row="| $cave"
  for i in "${!runs[@]}"; do row+=" | $(hoursOf "$i" "$cave")"; done
  echo "$row |"
done
grep -h "^simulated" "$out"/* | sed 's/^/# /'

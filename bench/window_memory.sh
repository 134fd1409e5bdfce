#!/bin/bash
# The window's resident memory as a player meets it: the game in a real window
# under Xvfb at 540x960, with the renderer it picks by itself (the software
# renderer where OpenGL rasterises on the processor), driven by xdotool.
#
#   new game:  an empty store; the language choice, English, the intro paged
#              through, then taps and every panel opened and closed.
#   late game: nine caves with every character and building bought (stored with
#              the console's `putkey`); every cave visited with each panel
#              opened over it, taps between, and back again.
#
# For each it prints the peak resident memory (the kernel's VmHWM, so nothing
# between two samples is missed), the peak of the first three seconds, and the
# resident memory at the end, in MB, against the budgets: 100 MB for a new
# game, 150 MB for a late one. It exits 1 when a budget is exceeded.
#
#   bench/window_memory.sh [PROGRAM] [ROUNDS]
#
# PROGRAM defaults to build-release/cavetap; ROUNDS (default 2) is how often
# the late game pages through its caves (each round is about half a minute).
set -u
program=$(realpath "${1:-build-release/cavetap}")
rounds=${2:-2}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup.sh installs it)" >&2; exit 2; }
done
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }

folder=$(mktemp -d)
server=""
game=""
finish() {
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null && wait "$game" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$folder"
}
trap finish EXIT

# An X server of our own: Xvfb picks a free display and writes its number.
Xvfb -displayfd 1 -screen 0 720x1280x24 -nolisten tcp >"$folder/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$folder/display")"
[ "$display" != ":" ] || { echo "Xvfb did not start" >&2; exit 2; }

xdo() { DISPLAY=$display timeout 60 xdotool "$@"; }
kib() { awk -v field="$1:" '$1 == field { print $2 }' "/proc/$game/status" 2>/dev/null; }
mb() { awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; }

# Where the console, at the window's size, draws the button bound to OPERATION
# after SCRIPT: "X Y" from the window's top left.
button_at() {
  printf '%s\nbuttons\n' "$1" | "$program" console --screen 540x960 --store "$folder/probe.db" |
    awk -v op="$2" '$2 == op { printf "%d %d\n", $3, 960 - $4; exit }'
  rm -f "$folder/probe.db"
}

# Starts the window on STORE; sets `game` and `window`.
launch() {
  DISPLAY=$display SDL_AUDIODRIVER=dummy "$program" --store "$1" --cloud "$folder/cloud" --window 540x960 \
    >"$folder/game.log" 2>&1 &
  game=$!
  early=0
  window=""
  for step in $(seq 30); do
    local rss; rss=$(kib VmRSS)
    [ -n "$rss" ] && [ "$rss" -gt "$early" ] && early=$rss
    [ -z "$window" ] && window=$(xdo search --name '^cavetap$' 2>/dev/null | head -n1)
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window called cavetap" >&2; cat "$folder/game.log" >&2; exit 2; }
}
key() { xdo key --window "$window" "$@"; sleep 0.4; }
click() { xdo mousemove --window "$window" $1 $2 click 1; sleep 0.5; }
taps() { for _ in $(seq "$1"); do xdo key --window "$window" space; sleep 0.1; done; }
panels() {
  for panel in b s d t; do key "$panel"; sleep 0.6; key Escape; done
}
report() {
  local name=$1 budget=$2 peak end
  peak=$(kib VmHWM)
  end=$(kib VmRSS)
  kill -TERM "$game"
  wait "$game" 2>/dev/null
  game=""
  printf '%-9s peak %4s MB  first 3 s %4s MB  at the end %4s MB  (budget %s MB)\n' \
    "$name" "$(mb "$peak")" "$(mb "$early")" "$(mb "$end")" "$budget"
  [ "$(mb "$peak")" -le "$budget" ] || failed=1
}
failed=0

# A new game.
english=$(button_at "frames 2" LocalManage.LanguageEn)
next=$(button_at $'call LocalManage.LanguageEn\nwait 2' IntroScript.Nexts)
launch "$folder/new.db"
click $english
sleep 2
for _ in 1 2 3 4; do click $next; done
sleep 1
taps 30
panels
taps 30
report "new game" 100

# A late game.
{
  printf 'set FirstlangsChecks 2\nset GroundLevel 9\nset Gold 999999999999999\nset Gem 5000\n'
  for k in $(seq 0 187); do printf 'putkey %s_isPurchased int 1\nputkey %s_level int 50\n' "$k" "$k"; done
  for b in $(seq 0 44); do printf 'putkey %s%sbuild_isPurchased int 1\nputkey %s%sbuild_level int 100\n' "$b" "$b" "$b" "$b"; done
  printf 'frames 1\nquit\n'
} | "$program" console --store "$folder/late.db" >/dev/null
launch "$folder/late.db"
sleep 2
for _ in $(seq "$rounds"); do
  for _ in $(seq 8); do key Right; taps 5; panels; done
  for _ in $(seq 8); do key Left; taps 5; done
done
report "late game" 150
exit $failed

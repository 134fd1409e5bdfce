#!/usr/bin/env bash
# Draws the README's screenshots with the console's software renderer: the
# language choice, the first cave with a few characters, the build panel.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$root/build/cavetap}"
printf 'frames 2\nscreenshot %s/docs/screen-languages.png\n' "$root" | "$game" console --screen 360x640
"$game" console --screen 360x640 >/dev/null <<SCRIPT
set FirstlangsChecks 2
set Gold 250000
reload
call InstateManager.GroundUnlock1
wait 1
call UnlockAnim.BottonFc
wait 1
call Buildbutton[0].PurchaseBuild
call Buildbutton[1].PurchaseBuild
call Unitbutton[0].PurchaseCha
call Interface.Expanel
call Unitbutton[1].PurchaseCha
call Unitbutton[2].PurchaseCha
wait 2
screenshot $root/docs/screen-field.png
call Interface.Createpn
call Interface.Unitpa
wait 1
screenshot $root/docs/screen-build.png
SCRIPT

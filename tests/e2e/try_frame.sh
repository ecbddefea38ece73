#!/usr/bin/env bash
# As a new user would: start the program and press "Проба" twice, a few seconds apart, with
# flashing off. An X DAMAGE watcher outside the program sees the screen's left edge (white while
# the default frame is up): exactly one frame comes and goes for each press, and none between or
# after, since Try switches no flashing on. Needs DISPLAY and WINEPREFIX set up by the test
# script, and build/native/damage_watch. Prints PASS/FAIL lines; screenshots in $1.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

watch=$ROOT/build/native/damage_watch
[[ -x $watch ]] || { fail "Try seen from outside: no damage_watch built"; exit 0; }

settings_clear
$WINE64 "$ROOT/build/x86_64/vistrel.exe" &
prog=$!
main=""
for _ in $(seq 200); do main=$(window_named Vistrel) && break; sleep 0.1; done
if [[ -z $main ]]; then fail "the program starts for Try"; kill $prog; exit 1; fi
sleep 0.5
shoot "$main" "$SHOTS/try-main.png"

read -r _ screen_h < <(xdotool getdisplaygeometry)
stamps=$(mktemp)
# The screen's left edge, half-way down: white only while the default frame is up.
"$watch" 1 $((screen_h / 2)) 1 1 FFFFFF 9 >"$stamps" 2>"$stamps.err" &
watcher=$!
wait_until 5 grep -q ready "$stamps.err"

# "Проба": the content frame's first row, (10, 5) + (190, 14) and 80 x 24.
click_at "$main" 240 31
sleep 3
ups_first=$(grep -c '^up' "$stamps")
click_at "$main" 240 31
wait "$watcher"
ups=$(grep -c '^up' "$stamps")
downs=$(grep -c '^down' "$stamps")
check "Try shows one frame, seen from outside ($ups_first after the first press)" test "$ups_first" -eq 1
check "a second Try shows one more, and flashing stays off ($ups up, $downs down in 9 s)" \
    test "$ups" -eq 2 -a "$downs" -eq 2
shoot "$main" "$SHOTS/try-after.png"
check "the screen is put back after each frame" quiet
rm -f "$stamps" "$stamps.err"

xdotool key --clearmodifiers alt+F4 2>/dev/null
wait_ended $prog
true

#!/usr/bin/env bash
# A frame and its mask seen from outside, as a camera would: a text on red turning into a blue
# mask picture, by both methods, and with the mask before the frame too; then a varying interval.
# damage_watch stamps each colour's coming and going from one look at the screen. Every frame
# has its mask, and no look ever finds the screen between frame and mask; the onsets of Interval
# 300 to 700 spread uniformly by a chi-squared over four bins. The times are printed beside the
# checks, never judged (bench/x11/mask_timing.sh prints the whole table). Needs DISPLAY and
# WINEPREFIX set up by the test script, and build/native/damage_watch.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

[[ -x $ROOT/build/native/damage_watch ]] || { fail "masks seen from outside: damage_watch is built"; exit 0; }
report=$(mktemp)
trap 'rm -f "$report"' EXIT
# method:frame ms:mask ms:before
if bash "$ROOT/bench/x11/mask_timing.sh" --check "$ROOT/build/x86_64/vistrel.exe" 6 0:17:50:1 1:17:50:0 \
    >"$report" 2>&1; then
    pass "each frame turns into its mask in one change of the screen and the mask into the screen, by both methods, before the frame too"
else
    fail "each frame turns into its mask in one change of the screen, by both methods, before the frame too"
fi
sed 's/^/INFO /' "$report"
if bash "$ROOT/bench/x11/mask_timing.sh" --check "$ROOT/build/x86_64/vistrel.exe" 0 interval:300:700:24 >"$report" 2>&1; then
    pass "a varying interval's onsets spread uniformly between its bounds"
else
    fail "a varying interval's onsets spread uniformly between its bounds"
fi
sed 's/^/INFO /' "$report"
settings_clear
true

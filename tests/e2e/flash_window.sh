#!/usr/bin/env bash
# Frames in a window of their own: with the window way chosen in the settings, the default frame
# shows while flashing, and when the program is ended during a hold nothing of the frame is left
# on the screen. Needs DISPLAY and WINEPREFIX set up by the test script. Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

# Whether the screenshot $1 shows the default frame: a white band through the screen's middle
# at its left edge.
has_band() {
    PYTHONPATH="$ROOT/tests/common" PYTHONDONTWRITEBYTECODE=1 python3 - "$1" <<'PY'
import sys
from screenshot import Shot
shot = Shot(sys.argv[1])
sys.exit(0 if shot.rgb(1, shot.h // 2) == b"\xff\xff\xff" else 1)
PY
}

settings_clear_warned
# The frame is up 250 ms of every 300: an end at any moment most likely falls in a hold.
settings_put FrameMethod REG_DWORD 1
settings_put Interval REG_DWORD 300
settings_put Long REG_DWORD 250
"$WINESERVER" -w
$WINE64 "$ROOT/build/x86_64/vistrel.exe" &
prog=$!
main=""
for _ in $(seq 100); do main=$(window_named Vistrel) && break; sleep 0.1; done
if [[ -z $main ]]; then fail "the program starts with frames in a window"; kill $prog; exit 1; fi
sleep 0.5
# The main window out of the way of the frame, then "Старт".
click_at "$main" 50 270
sleep 0.2

seen=no
for i in $(seq 20); do
    import -window root "$SHOTS/window-frame.png" 2>/dev/null
    if has_band "$SHOTS/window-frame.png"; then seen=yes; break; fi
    sleep 0.05
done
check "a frame in its own window shows while flashing" test $seen = yes

# Ended from outside the moment a frame is seen, as a crash or the task manager would.
ended=no
for i in $(seq 30); do
    import -window root "$SHOTS/window-before-end.png" 2>/dev/null
    if has_band "$SHOTS/window-before-end.png"; then
        kill -9 $prog 2>/dev/null
        ended=yes
        break
    fi
done
wait $prog 2>/dev/null
"$WINESERVER" -k >/dev/null 2>&1
sleep 1
check "the program was ended while a frame was up" test $ended = yes
import -window root "$SHOTS/window-after-end.png" 2>/dev/null
if has_band "$SHOTS/window-after-end.png"; then fail "nothing is left on the screen after the program is ended"
else pass "nothing is left on the screen after the program is ended"; fi
rm -f "$SHOTS"/window-*.png
settings_clear_warned
true

#!/usr/bin/env bash
# As a new user would: start the program, set the frame's duration to 250 ms, press Start, and
# look at the X screen while a frame is up: the default frame (the text stretched to the
# screen's width, centred vertically, on white) is there, and after Stop it is gone. Needs
# DISPLAY and WINEPREFIX set up by the test script. Prints PASS/FAIL lines; screenshots in $1.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

# Reads a screenshot and says where the white band through the screen's middle lies:
# "band TOP BOTTOM WHITE_RUN" or "none".
band_of() {
    PYTHONPATH="$ROOT/tests/common" PYTHONDONTWRITEBYTECODE=1 python3 - "$1" <<'PY'
import sys
from screenshot import Shot
shot = Shot(sys.argv[1])
w, h = shot.w, shot.h
def white(x, y):
    return shot.rgb(x, y) == b"\xff\xff\xff"
mid = h // 2
# The text's left edge column: the band is white there from top to bottom.
col = 1
if not white(col, mid):
    print("none"); sys.exit()
top = mid
while top > 0 and white(col, top - 1): top -= 1
bottom = mid
while bottom < h - 1 and white(col, bottom + 1): bottom += 1
# The cell's top row holds no ink: its white run is the text's width.
run = 0
while run < w and white(run, top):
    run += 1
ink = sum(1 for y in range(top, bottom + 1) for x in range(0, w, 2) if shot.rgb(x, y) == b"\x00\x00\x00")
print("band", top, bottom + 1, run, w, h, ink)
PY
}

# A new user who has confirmed the flashing's warning: nothing else stored yet.
settings_clear_warned
$WINE64 "$ROOT/build/x86_64/vistrel.exe" &
prog=$!
main=""
for _ in $(seq 100); do main=$(window_named Vistrel) && break; sleep 0.1; done
if [[ -z $main ]]; then fail "the program starts for flashing"; kill $prog; exit 1; fi
sleep 0.5

# The duration box: type 250 in place of 40.
click_at "$main" 274 223
xdotool key End BackSpace BackSpace BackSpace BackSpace
xdotool type 250
click_at "$main" 50 270     # "Старт"
sleep 0.3

found=""
for i in $(seq 30); do
    import -window root "$SHOTS/flash-$i.png" 2>/dev/null
    read -r kind top bottom run w h ink < <(band_of "$SHOTS/flash-$i.png")
    if [[ $kind == band ]]; then found=$i; break; fi
    sleep 0.1
done
if [[ -n $found ]]; then
    pass "a frame shows while flashing"
    cp "$SHOTS/flash-$found.png" "$SHOTS/frame-up.png"
    centre2=$((top + bottom))
    # Centred: top = (H - h) / 2, so top + bottom is H, or H - 1 for an odd cell height.
    if (( centre2 == h || centre2 == h - 1 )) && (( bottom - top > 40 )); then
        pass "the frame is centred vertically ($top..$bottom of $h)"
    else
        fail "the frame is centred vertically ($top..$bottom of $h)"
    fi
    # The text itself reaches the X screen during the hold, not only its background.
    if (( ink > 2000 )); then pass "the frame's text is visible ($ink dark pixels)"; else fail "the frame's text is visible ($ink dark pixels)"; fi
    if (( run >= w - 40 && run <= w )); then
        pass "the frame's text is stretched to the screen's width (white to $run of $w)"
    else
        fail "the frame's text is stretched to the screen's width (white to $run of $w)"
    fi
else
    fail "a frame shows while flashing"
fi
rm -f "$SHOTS"/flash-*.png

click_at "$main" 50 270     # "Стоп"
no_band_now() { import -window root "$SHOTS/after-stop.png" 2>/dev/null && [[ $(band_of "$SHOTS/after-stop.png") == none* ]]; }
wait_until 5 no_band_now     # a frame in its hold at the click goes within 250 ms
gone=yes
for i in 1 2 3 4 5 6; do
    import -window root "$SHOTS/after-stop.png" 2>/dev/null
    [[ $(band_of "$SHOTS/after-stop.png") == none* ]] || gone=no
    sleep 0.25
done
if [[ $gone == yes ]]; then pass "no frame shows after Stop"; else fail "no frame shows after Stop"; fi

xdotool key --clearmodifiers alt+F4 2>/dev/null
wait_ended $prog
true

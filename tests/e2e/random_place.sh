#!/usr/bin/env bash
# Frames at a random place, seen from outside: with the text on a pink background at a random
# place (stored as the options window stores it), the screen shows each frame's pink box whole,
# always of one size, and at more than one place; after Stop none is left. Needs DISPLAY and
# WINEPREFIX set up by the test script. Prints PASS/FAIL lines; a screenshot in $1.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

# The box of the frame's pink (a colour no window of the program shows) in screenshot $1 as
# "width height left top", or nothing.
frame_box() {
    local box
    box=$(convert "$1" -fill black +opaque '#FF0080' -format '%@' info: 2>/dev/null)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    # An image with no pink trims to nothing: a box of 1 x 1 or the whole image.
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]}
    ((w > 1 && h > 1 && w < screen_w)) || return 1
    echo "$w $h ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
}

settings_clear_warned
# A frame is up 250 ms of every 300; the text's spaces keep the glyphs off the box's edges.
settings_put Interval REG_DWORD 300
settings_put Long REG_DWORD 250
settings_put Text REG_SZ "  ooo  "
settings_put GTextAlign REG_DWORD 1
settings_put VTextAlign REG_DWORD 1
settings_put IsTextBackGround REG_DWORD 1
settings_put TextBackColor REG_DWORD $((0x8000FF))
settings_put TextRandomPlace REG_DWORD 1
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
"$WINESERVER" -w
$WINE64 "$ROOT/build/x86_64/vistrel.exe" &
prog=$!
main=$(wait_window Vistrel) || { fail "the program starts with frames at a random place"; kill $prog; exit 1; }
sleep 0.5
click_at "$main" 50 270      # "Старт"
sleep 0.2

declare -A places=()
sizes=()
frames=0
whole=yes
shot="$SHOTS/random-place-$$.png"
for _ in $(seq 80); do
    import -window root "$shot" 2>/dev/null
    if box=$(frame_box "$shot"); then
        read -r w h x y <<<"$box"
        frames=$((frames + 1))
        sizes+=("${w}x$h")
        ((x >= 0 && y >= 0 && x + w <= screen_w && y + h <= screen_h)) || whole=no
        ((frames == 1)) && cp "$shot" "$SHOTS/random-place-frame.png"
        places["$x,$y"]=1
        ((frames >= 8 && ${#places[@]} >= 3)) && break
    fi
    sleep 0.07
done
rm -f "$shot"
one_size=$(printf '%s\n' "${sizes[@]}" | sort -u | wc -l)
check "frames are seen while flashing ($frames)" test $frames -ge 4
check "every frame is whole: one size (${sizes[*]:0:8}) within the screen" test "$one_size" -eq 1 -a $whole = yes
check "the frames are seen at more than one place (${!places[*]})" test ${#places[@]} -ge 2

click_at "$main" 50 270      # "Стоп"
sleep 0.5
left=no
for _ in 1 2 3 4; do
    import -window root "$SHOTS/after-stop-random.png" 2>/dev/null
    frame_box "$SHOTS/after-stop-random.png" >/dev/null && left=yes
    sleep 0.25
done
rm -f "$SHOTS/after-stop-random.png"
check "no frame is left after Stop" test $left = no

xdotool key --clearmodifiers alt+F4 2>/dev/null
wait_ended $prog || fail "closing the program after frames at a random place"
check "the random place stays chosen" grep -Eq '^ +TextRandomPlace +REG_DWORD +0x1$' <<<"$(settings_query)"
true

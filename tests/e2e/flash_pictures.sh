#!/usr/bin/env bash
# As a new user would: put a few pictures in a folder, choose "Изображение", pick that folder in
# the chooser's tree with the keyboard, have the pictures loaded from it, set the duration to
# 250 ms and press Start: the frames show the pictures one after another, and after Stop none
# is left. Needs DISPLAY and WINEPREFIX set up by the test script. Prints PASS/FAIL lines;
# screenshots in $1.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

# The colour a screenshot shows left and right of the main window, halfway down (where a
# picture fitted to the screen lies): red, green, blue when both points agree, else "other".
colour_of() {
    PYTHONPATH="$ROOT/tests/common" PYTHONDONTWRITEBYTECODE=1 python3 - "$1" <<'PY'
import sys
from screenshot import Shot
shot = Shot(sys.argv[1])
w, h = shot.w, shot.h
def name(x, y):
    r, g, b = shot.rgb(x, y)
    for label, c in (("red", (r, g, b)), ("green", (g, r, b)), ("blue", (b, r, g))):
        if c[0] > 200 and c[1] < 60 and c[2] < 60: return label
    return "other"
a, b = name(w // 12, h // 2), name(w - w // 12, h // 2)
print(a if a == b else "other")
PY
}

# Three clearly different pictures: two bitmaps and a JPEG, in C:\pics.
PICS="$WINEPREFIX/drive_c/pics"
rm -rf "$PICS"
mkdir -p "$PICS"
PYTHONPATH="$ROOT/tests/common" PYTHONDONTWRITEBYTECODE=1 python3 - "$PICS" <<'PY'
import sys
from solid_bmp import solid_bmp
solid_bmp(sys.argv[1] + "/a_red.bmp", 320, 240, (255, 0, 0))
solid_bmp(sys.argv[1] + "/b_blue.bmp", 320, 240, (0, 0, 255))
PY
convert -size 320x240 'xc:rgb(0,255,0)' -quality 95 "$PICS/c_green.jpg"

# A new user who has confirmed the flashing's warning: nothing else stored yet.
settings_clear_warned
$WINE64 "$ROOT/build/x86_64/vistrel.exe" &
prog=$!
main=$(wait_window Vistrel) || { fail "the program starts for pictures"; kill $prog; exit 1; }
sleep 0.5

click_at "$main" 40 98       # "Изображение"
sleep 0.3
click_at "$main" 396 127     # the picture output window
out=$(wait_window "Параметры вывода изображения")
check "the picture output window opens" test -n "$out"
[[ -n $out ]] || { kill $prog; exit 1; }
sleep 0.5
click_at "$out" 276 41       # the folder button
chooser=$(wait_window "Выбор папки")
check "the folder chooser opens" test -n "$chooser"
if [[ -n $chooser ]]; then
    sleep 1
    # The tree starts at the desktop: select it, go down to the computer, open it, go to its
    # first drive (C:), open that and type the folder's name.
    click_at "$chooser" 60 16
    sleep 0.5
    xdotool key Down
    sleep 0.3
    xdotool key Right
    sleep 1
    xdotool key Right
    sleep 0.5
    xdotool key Right
    sleep 1
    xdotool type --delay 50 pics
    sleep 0.7
    shoot "$chooser" "$SHOTS/folder-chooser.png"
    click_at "$chooser" 45 282   # "Выбрать"
    check "Выбрать closes the chooser" wait_gone "Выбор папки"
fi
click_at "$out" 20 13        # "Загружать изображения из папки"
sleep 0.3
shoot "$out" "$SHOTS/picture-output-window.png"
xdotool key alt+F4
check "the picture output window closes" wait_gone "Параметры вывода изображения"

# The duration box: type 250 in place of 40.
click_at "$main" 274 223
xdotool key End BackSpace BackSpace BackSpace BackSpace
xdotool type 250
click_at "$main" 50 270      # "Старт"
sleep 0.3

# Over several intervals (1 s each) the frames should show more than one of the pictures.
declare -A seen=()
for i in $(seq 60); do
    import -window root "$SHOTS/pict-$i.png" 2>/dev/null
    c=$(colour_of "$SHOTS/pict-$i.png")
    if [[ $c != other && -z ${seen[$c]:-} ]]; then
        seen[$c]=1
        cp "$SHOTS/pict-$i.png" "$SHOTS/picture-frame-$c.png"
    fi
    (( ${#seen[@]} >= 2 )) && break
    sleep 0.1
done
rm -f "$SHOTS"/pict-*.png
check "a picture from the folder shows while flashing (${!seen[*]})" test ${#seen[@]} -ge 1
check "the next frame shows another picture from the folder (${!seen[*]})" test ${#seen[@]} -ge 2

click_at "$main" 50 270      # "Стоп"
no_picture_now() { import -window root "$SHOTS/after-stop-pict.png" 2>/dev/null && [[ $(colour_of "$SHOTS/after-stop-pict.png") == other ]]; }
wait_until 5 no_picture_now  # a frame in its hold at the click goes within 250 ms
left=no
for i in 1 2 3 4 5 6; do
    import -window root "$SHOTS/after-stop-pict.png" 2>/dev/null
    [[ $(colour_of "$SHOTS/after-stop-pict.png") == other ]] || left=yes
    sleep 0.25
done
check "no picture shows after Stop" test $left = no

xdotool key --clearmodifiers alt+F4 2>/dev/null
wait_ended $prog || fail "closing the program after pictures"

values=$(settings_query)
check "the folder chosen in the tree is stored" grep -Eq '^ +PictFolderPath +REG_SZ +C:\\pics\\$' <<<"$values"
check "loading from the folder is stored" grep -Eq '^ +IsPictFolder +REG_DWORD +0x1$' <<<"$values"
check "the picture frames are stored as chosen" grep -Eq '^ +ConnectType +REG_DWORD +0x0$' <<<"$values"
rm -rf "$PICS"
true

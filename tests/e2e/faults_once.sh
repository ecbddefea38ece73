#!/usr/bin/env bash
# As a user would in a day's work, each case measured from outside the program: the text file
# deleted while flashing and put back, a damaged picture named while the text is chosen, a folder
# of three pictures, a folder without a picture, a damaged picture among a folder's, and a change
# made just before the program is killed. Prints one line a case with what was seen (error boxes
# in all and at once, frames), then PASS/FAIL lines. Needs DISPLAY and WINEPREFIX set up by the
# test script.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

WORK="$WINEPREFIX/drive_c/daily"
rm -rf "$WORK"
mkdir -p "$WORK/three" "$WORK/none" "$WORK/damaged"
PYTHONPATH="$ROOT/tests/common" PYTHONDONTWRITEBYTECODE=1 python3 - "$WORK" <<'PY'
import sys
from solid_bmp import solid_bmp
w = sys.argv[1]
solid_bmp(w + "/three/a.bmp", 320, 240, (255, 0, 0))
solid_bmp(w + "/three/b.bmp", 320, 240, (0, 255, 0))
solid_bmp(w + "/three/c.bmp", 320, 240, (0, 0, 255))
solid_bmp(w + "/damaged/a.bmp", 320, 240, (255, 0, 0))
solid_bmp(w + "/damaged/c.bmp", 320, 240, (0, 0, 255))
PY
printf '\xff\xd8\xff\xe0\x00\x10JFIF' >"$WORK/damaged/b.jpg"
printf 'hello' >"$WORK/damaged.jpg"
echo "notes" >"$WORK/none/notes.txt"
printf 'WORDS\r\n' >"$WORK/words.txt"

# The colour at the screen's centre: red, green, blue, white or other.
centre_colour() {
    import -window root -crop "1x1+$(($(xdotool getdisplaygeometry | cut -d' ' -f1) / 2))+$(($(xdotool getdisplaygeometry | cut -d' ' -f2) / 2))" \
        -depth 8 txt:- 2>/dev/null | tail -n1 | grep -oE '#[0-9A-F]{6}' | sed 's/#FF0000/red/;s/#00FF00/green/;s/#0000FF/blue/;s/#FFFFFF/white/;s/#[0-9A-F]\{6\}/other/'
}
# The program's error boxes: its windows titled Vistrel other than the main window.
boxes_now() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Vistrel$' 2>/dev/null); do
        [[ $id != "$main" ]] && echo "$id"
    done
}
# Watches for $1 seconds: BOXES (every box seen), AT_ONCE (the most open together), FRAMES (how
# many looks caught a frame: the default frame's white, or a picture), COLOURS (the pictures
# seen, in order of first sight), WHITE (looks that caught white at the centre). With ALL_COLOURS
# set, it ends once that many pictures were seen.
watch() {
    local until=$((SECONDS + $1)) ids n c
    declare -gA seen_boxes=()
    AT_ONCE=0 FRAMES=0 WHITE=0 COLOURS=""
    while ((SECONDS < until)); do
        ids=$(boxes_now)
        n=0
        for id in $ids; do seen_boxes[$id]=1; n=$((n + 1)); done
        ((n > AT_ONCE)) && AT_ONCE=$n
        c=$(centre_colour)
        if frame_up; then FRAMES=$((FRAMES + 1)); fi
        case $c in
        red | green | blue) FRAMES=$((FRAMES + 1)); [[ $COLOURS == *$c* ]] || COLOURS="$COLOURS $c" ;;
        white) WHITE=$((WHITE + 1)) ;;
        esac
        [[ -n ${ALL_COLOURS:-} && $(wc -w <<<"$COLOURS") -ge $ALL_COLOURS ]] && break
        sleep 0.05
    done
    BOXES=${#seen_boxes[@]}
}
# What the open box says (its text, without the caption).
box_text() { $WINE64 "$ROOT/build/x86_64/vistrel_texts.exe" Vistrel 2>/dev/null | tr -d '\r' | grep -v -xE 'Vistrel|OK|ОК' | head -n3; }
# Presses each box's OK, at the middle of its bottom row of buttons.
close_boxes() {
    local id
    for id in $(boxes_now); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        click_at "$id" $((WIDTH / 2)) $((HEIGHT - 22))
        wait_until 5 eval "! boxes_now | grep -qx $id"
    done
}
# Starts the program flashing at once on the settings put before; sets main.
start_flashing() {
    $WINE64 "$ROOT/build/x86_64/vistrel.exe" /start &
    prog=$!
    main=$(wait_window Vistrel) || { fail "$1: the program starts"; kill $prog; return 1; }
}
end_program() {
    close_boxes
    $WINE64 taskkill /f /im vistrel.exe >/dev/null 2>&1
    wait_ended $prog 10 >/dev/null 2>&1
    "$WINESERVER" -w
}
base_settings() {
    settings_clear_warned
    settings_put Interval REG_DWORD 300
    settings_put Long REG_DWORD 100
    settings_put PictSize REG_DWORD 1  # fitted: a picture covers the screen's centre
}
row() { printf '%-58s %s\n' "$1" "$2"; }

echo "what the user did                                          what was seen"

# 1. The text file deleted while flashing (Interval 300), then put back.
base_settings
settings_put IsTextFile REG_DWORD 1
settings_put TextFileName REG_SZ 'C:\daily\words.txt'
if start_flashing "the text file deleted"; then
    flashing
    rm -f "$WORK/words.txt"
    watch 3
    said=$(box_text)
    boxes=$BOXES at_once=$AT_ONCE
    close_boxes
    left=$(boxes_now | wc -l)
    frames_meanwhile=$(FRAME_LOOKS=20 frames_seen)
    printf 'WORDS\r\n' >"$WORK/words.txt"
    watch 2
    row "deleted the text file while flashing (Interval 300)" \
        "$boxes box(es), at most $at_once at once; frames after it: $frames_meanwhile of 20 looks; boxes after it came back: $BOXES"
    check "the deleted text file is told in one box" test "$boxes" -eq 1
    check "the box names the file and says what flashes meanwhile ($(head -n1 <<<"$said" | cut -d. -f1))" \
        eval 'grep -q "words.txt" <<<"$said" && grep -q "C:\\\\daily\\\\" <<<"$said"'
    check "its OK closes the box" test "$left" -eq 0
    check "flashing goes on with the typed text" test "$frames_meanwhile" -gt 0
    check "no box once the file is back" test "$BOXES" -eq 0
    end_program
fi

# 2. A damaged picture named while the text is chosen.
base_settings
settings_put PictPath REG_SZ 'C:\daily\damaged.jpg'
if start_flashing "a damaged picture with the text chosen"; then
    watch 2
    row "chose Text, with a damaged JPEG named as the picture" "$BOXES box(es); $FRAMES looks caught a frame"
    check "with the text chosen a damaged picture is not told" test "$BOXES" -eq 0
    check "with the text chosen the text flashes" test "$FRAMES" -gt 0
    end_program
fi

# 3. A folder of three pictures; the single picture is white, and must not show.
base_settings
settings_put ConnectType REG_DWORD 0
settings_put IsPictFolder REG_DWORD 1
settings_put PictFolderPath REG_SZ 'C:\daily\three\'
settings_put Interval REG_DWORD 600
settings_put Long REG_DWORD 250
if start_flashing "a folder of three pictures"; then
    ALL_COLOURS=3 watch 8
    row "a folder of 3 pictures" "pictures seen:${COLOURS:- none}; looks that caught any other frame (white): $WHITE; $BOXES box(es)"
    check "every picture of the folder shows (${COLOURS# })" test "$(wc -w <<<"$COLOURS")" -eq 3
    check "no frame of the folder shows another picture" test "$WHITE" -eq 0
    check "a folder of pictures is told nothing" test "$BOXES" -eq 0
    end_program
fi

# 4. A folder without a picture.
base_settings
settings_put ConnectType REG_DWORD 0
settings_put IsPictFolder REG_DWORD 1
settings_put PictFolderPath REG_SZ 'C:\daily\none\'
if start_flashing "a folder without a picture"; then
    watch 2
    said=$(box_text)
    row "a folder with no pictures" "$BOXES box(es) at Start: $(head -n1 <<<"$said" | cut -d. -f1)"
    check "a folder without a picture is told once at Start" test "$BOXES" -eq 1
    check "the box names the folder" grep -q 'C:\\daily\\none\\' <<<"$said"
    end_program
fi

# 5. A damaged picture among the folder's, over several passes.
base_settings
settings_put ConnectType REG_DWORD 0
settings_put IsPictFolder REG_DWORD 1
settings_put PictFolderPath REG_SZ 'C:\daily\damaged\'
if start_flashing "a damaged picture in the folder"; then
    watch 4  # some eight frames, four passes of the two good pictures
    said=$(box_text)
    row "a damaged JPEG in the folder" "$BOXES box(es) over some eight frames; pictures seen:${COLOURS:- none}"
    check "a damaged picture of the folder is told once a Start" test "$BOXES" -eq 1
    check "the box names the damaged picture" grep -q 'b.jpg' <<<"$said"
    check "the folder's other pictures go on showing (${COLOURS# })" test "$(wc -w <<<"$COLOURS")" -ge 1
    end_program
fi

# 6. A value changed in the main window, then the program ended by TerminateProcess.
settings_clear_warned
$WINE64 "$ROOT/build/x86_64/vistrel.exe" &
prog=$!
if main=$(wait_window Vistrel); then
    sleep 0.5
    click_at "$main" 262 188  # the interval box
    xdotool key ctrl+a
    xdotool type --delay 120 2500
    sleep 1.5
    $WINE64 taskkill /f /im vistrel.exe >/dev/null 2>&1
    wait_ended $prog 10
    "$WINESERVER" -w
    stored=$(settings_query | grep -E '^ +Interval ' | awk '{print $3}')
    row "changed the interval, then the program was killed" "Interval stored: ${stored:-nothing}"
    check "a change is kept when the program is killed 1.5 s later" test "${stored:-}" = 0x9c4
else
    fail "the program starts for the kill"
    kill $prog 2>/dev/null
fi

settings_clear_warned
rm -rf "$WORK"
true

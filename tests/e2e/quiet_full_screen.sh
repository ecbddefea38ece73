#!/usr/bin/env bash
# "Не показывать кадры, пока открыта полноэкранная программа…" against a real program in full
# screen (tests/e2e/tools/full_screen_window.cpp: a borderless, top-most window over the whole
# screen, in front): with the option on, no frame reaches the screen while it is there, and the
# frames come back after it is gone; with the option off, frames show over it as before (which
# shows that the look at the screen would see them). Needs DISPLAY and WINEPREFIX set up by the
# test script. Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

put() { settings_put "$1" REG_DWORD "$2"; }
# Six looks: frames are up 250 ms of every 300, and the full-screen window is black.
FRAME_LOOKS=6
full_screen_up() { xdotool search --onlyvisible --name '^full screen test$' >/dev/null 2>&1; }
no_full_screen() { ! full_screen_up; }

for option in 1 0; do
    what=$([[ $option == 1 ]] && echo "option on" || echo "option off")
    "$WINESERVER" -w
    settings_clear_warned
    put QuietFullScreen $option
    put Interval 300
    put Long 250
    $WINE64 "$ROOT/build/x86_64/vistrel.exe" /start &
    prog=$!
    check "$what: the program starts flashing" wait_until 15 flashing
    $WINE64 "$ROOT/build/x86_64/vistrel_fullscreen.exe" 20 &
    other=$!
    if check "$what: a program goes full screen" wait_until 15 full_screen_up; then
        sleep 0.5
        if [[ $option == 1 ]]; then
            check "$what: no frame while it is in front" quiet
        else
            check "$what: frames as before while it is in front" flashing
        fi
        import -window root "$SHOTS/quiet-full-screen-$option.png" 2>/dev/null
    fi
    kill $other 2>/dev/null
    wait_ended $other 10
    check "$what: the full-screen program is gone" wait_until 10 no_full_screen
    check "$what: frames come back afterwards" wait_until 5 flashing
    # The close box's message (the thread is mostly in a frame's hold, which keys may miss).
    $WINE64 "$ROOT/build/x86_64/vistrel_post.exe" 0x0010 0 0
    check "$what: the program ends when closed" wait_ended $prog 15
    kill $prog 2>/dev/null
    "$WINESERVER" -k 2>/dev/null
done

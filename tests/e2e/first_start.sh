#!/usr/bin/env bash
# As a new user would: start the real program under Wine, look at its windows, use them, and
# close it. Needs DISPLAY and WINEPREFIX set up by the test script. Prints PASS/FAIL lines and
# leaves screenshots in $1.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

# A new user: nothing stored yet.
settings_clear
$WINE64 "$ROOT/build/x86_64/vistrel.exe" &
prog=$!

main=$(wait_window Vistrel) || { fail "the main window appears"; kill $prog; exit 1; }
pass "the main window appears"
eval "$(xdotool getwindowgeometry --shell "$main")"
# With no window manager the X window is the client area: the outer 430 x 330 less the fixed
# frame (3 pixels each side) and the caption (19 pixels) at Wine's default metrics.
check "the main window has its fixed size" test "$WIDTH" -eq 424 -a "$HEIGHT" -eq 305
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
check "the main window is centred on the screen" \
    test "$X" -eq $(((screen_w - 430) / 2 + 3)) -a "$Y" -eq $(((screen_h - 330) / 2 + 3 + 19))
shoot "$main" "$SHOTS/main-window.png"

windows_titled_vistrel() { xdotool search --onlyvisible --name '^Vistrel$' 2>/dev/null | wc -l; }
about_shown() { (($(windows_titled_vistrel) >= 2)); }
about_gone() { (($(windows_titled_vistrel) == 1)); }
click_at "$main" 359 270   # "О программе"
check "About shows a box titled Vistrel over the main window" wait_until 5 about_shown
sleep 0.2                  # painted, for the screenshot
import -window root "$SHOTS/about-box.png" 2>/dev/null
xdotool key Return
wait_until 10 about_gone

click_at "$main" 255 270   # "Справка"
help=$(wait_window "Справка") && pass "Help opens the help window" || fail "Help opens the help window"
sleep 0.2                  # painted, for the screenshot
[[ -n $help ]] && shoot "$help" "$SHOTS/help-window.png"

# The close key goes to the active window: first the help window, which only hides, then the
# main window, which ends the program while the help window's object still exists.
xdotool key alt+F4
check "closing the help window hides it" wait_gone "Справка"
check "the main window stays after the help window closes" kill -0 $prog

# The picture frame with no picture chosen: Start says so and nothing flashes.
click_at "$main" 40 98     # "Изображение"
click_at "$main" 50 270    # "Старт"
check "Start with no picture chosen shows a box" wait_until 5 about_shown
sleep 0.3
import -window root "$SHOTS/no-picture-refused.png" 2>/dev/null
xdotool key Return
wait_until 10 about_gone
check "with no picture chosen nothing flashes" quiet
click_at "$main" 40 33     # "Текст"

# The first Start warns before the first flash; Cancel starts nothing, OK starts flashing, and
# a later Start asks no more. The frame lasts 250 ms, so that a look catches it.
click_at "$main" 274 223
xdotool key End BackSpace BackSpace BackSpace BackSpace
xdotool type 250
click_at "$main" 50 270
check "the first Start warns before the first flash" wait_until 5 about_shown
sleep 0.3
import -window root "$SHOTS/first-start-warning-ru.png" 2>/dev/null
xdotool key Escape         # Cancel, the box's default
wait_until 10 about_gone
check "after Cancel nothing flashes" quiet
click_at "$main" 50 270
check "not confirmed, the next Start warns again" wait_until 5 about_shown
sleep 0.3
xdotool key shift+Tab space   # OK
wait_until 10 about_gone
check "after OK the frames come" flashing
click_at "$main" 50 270    # "Стоп"
sleep 0.5
click_at "$main" 50 270    # "Старт" again: no warning
sleep 1
check "confirmed once, a Start flashes without asking" about_gone
check "and the frames come" flashing
click_at "$main" 50 270
sleep 0.5
check "after Stop nothing flashes" quiet
xdotool key alt+F4
check "closing the main window ends the program" wait_ended $prog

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
xdotool key alt+F4
check "closing the main window ends the program" wait_ended $prog

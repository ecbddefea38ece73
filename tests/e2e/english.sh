#!/usr/bin/env bash
# As an English-reading user would: start the program with /lang=en and open each of its windows
# (the main window, the options window from the system menu, the four option windows from their
# buttons, help and about), each showing with its English caption; a screenshot of each in $1.
# The stored language is left alone. Needs DISPLAY and WINEPREFIX set up by the test script.
# Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

has_value() { grep -Eq "^ +$1 +$2 +$3\$" <<<"$4"; }
# Opens the window titled $2 with a click at $1 of the main window; checks that it shows with
# that caption, photographs it into $3 and closes it with the close key.
window_in_english() {
    local window
    click_at "$main" $1
    window=$(wait_window "$2")
    check "the window titled \"$2\" shows" test -n "$window"
    [[ -n $window ]] || return
    sleep 0.3   # painted, for the screenshot
    shoot "$window" "$SHOTS/$3"
    xdotool key alt+F4
    check "\"$2\" closes" wait_gone "$2"
}

"$WINESERVER" -w
settings_clear

$WINE64 "$ROOT/build/x86_64/vistrel.exe" /lang=en &
prog=$!
main=$(wait_window Vistrel) || { fail "the main window appears"; kill $prog; exit 1; }
pass "the main window appears"
sleep 0.3
shoot "$main" "$SHOTS/english-main-window.png"

# The system menu's "Options…", with the keyboard.
options=$(open_options_from_menu "$main" "$SHOTS/english-system-menu.png" "Options")
check "the system menu's item opens the window titled \"Options\"" test -n "$options"
if [[ -n $options ]]; then
    sleep 0.3
    shoot "$options" "$SHOTS/english-options-window.png"
    xdotool key Escape
    check "\"Options\" closes" wait_gone "Options"
fi

window_in_english "369 61" "Text position on the screen" english-text-position.png
window_in_english "396 61" "Text settings" english-text-settings.png
window_in_english "369 127" "Picture position and size" english-picture-position.png
window_in_english "396 127" "Picture settings" english-picture-settings.png

# Help shows beside the main window and only hides when closed.
click_at "$main" 255 270
help=$(wait_window "Help")
check "Help opens the window titled \"Help\"" test -n "$help"
if [[ -n $help ]]; then
    sleep 0.3
    shoot "$help" "$SHOTS/english-help-window.png"
    xdotool key alt+F4
    check "\"Help\" closes" wait_gone "Help"
fi

# About is a message box titled as the program, over the main window.
windows_titled_vistrel() { xdotool search --onlyvisible --name '^Vistrel$' 2>/dev/null | wc -l; }
about_shown() { (($(windows_titled_vistrel) >= 2)); }
about_gone() { (($(windows_titled_vistrel) == 1)); }
click_at "$main" 359 270
check "About shows a box titled Vistrel over the main window" wait_until 5 about_shown
sleep 0.3
import -window root "$SHOTS/english-about-box.png" 2>/dev/null
xdotool key Return
wait_until 10 about_gone

# The first Start's warning, in English; Cancel starts nothing.
click_at "$main" 50 270
check "the first Start warns in English" wait_until 5 about_shown
sleep 0.3
import -window root "$SHOTS/first-start-warning-en.png" 2>/dev/null
xdotool key Escape
wait_until 10 about_gone

xdotool key alt+F4
check "closing the main window ends the program" wait_ended $prog
values=$(settings_query)
check "the stored language stays Russian after a run with /lang=en" has_value Language REG_DWORD 0x0 "$values"

#!/usr/bin/env bash
# A program that lives beside the user's work all day costs nothing at rest: the pointer rests
# on each control of the main window in turn; at each the program's wake-ups a second, seen
# from outside, stay within what a standard control costs. With the pointer away, at rest and
# in the tray, it does not wake. WALK_BOXES=yes walks the help window and the About box instead
# (wake_ups_boxes.sh). Needs DISPLAY and WINEPREFIX set up by the test script. Prints PASS/FAIL
# lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"
source "$ROOT/tests/e2e/wake_ups.bash"

WM_APP=$((0x8000))
TRAY_MESSAGE=$((WM_APP + 1))   # the tray icon's callback message
WM_RBUTTONUP=$((0x0205))

start_walked_program

if [[ ${WALK_BOXES:-no} != yes ]]; then
    check_rest "$pid" "the main window open, the pointer away"
    walk_window "$pid" VistrelMain Vistrel "at rest"
else
    # A button of the main window by its caption: "X Y" of its middle.
    button_at() { controls_of VistrelMain Vistrel | awk -v t="$1" '$1 == "Button" && substr($0, index($0, $4)) == t { print $2, $3; exit }'; }
    # The help window: its text fills it.
    read -r hx hy < <(button_at "Справка")
    xdotool mousemove "$hx" "$hy"; sleep 0.3; xdotool click 1
    if help=$(wait_window "Справка"); then
        walk_window "$pid" VistrelForm "Справка" "help open"
        key_in "$help" alt+F4
        wait_gone "Справка" || fail "the help window closes"
    else
        fail "the help window opens for the walk"
    fi

    # The About box is a message box: the system's box, its buttons handled on our thread.
    read -r ax ay < <(button_at "О программе")
    xdotool mousemove "$ax" "$ay"; sleep 0.3; xdotool click 1
    box_open() { controls_of '#32770' Vistrel | grep -q .; }
    box_closed() { ! box_open; }
    if wait_until 10 box_open; then
        check_rest "$pid" "a message box open, the pointer away"
        walk_window "$pid" '#32770' Vistrel "a message box open"
        read -r _ ox oy _ < <(controls_of '#32770' Vistrel | grep '^Button ')
        xdotool mousemove "$ox" "$oy"; sleep 0.3; xdotool key Return
        wait_until 10 box_closed || fail "the About box closes"
    else
        fail "the About box opens for the walk"
    fi
    key_in "$main" alt+F4
    wait_ended $prog 15 || fail "the program ends after the walk"
    settings_clear_warned
    exit 0
fi

# In the tray: started there, with the tray icon on.
key_in "$main" alt+F4
wait_ended $prog 15 || { fail "the program ends before its start in the tray"; exit 0; }
settings_put TrayIcon REG_DWORD 1
$WINE64 "$ROOT/build/x86_64/vistrel.exe" /tray &
prog=$!
end_program_at_exit $prog
main_shown() { $WINE64 "$PROBE" controls 2>/dev/null | tr -d '\r' | grep -q '^window VistrelMain '; }
in_tray() { kill -0 "$pid" 2>/dev/null && ! main_shown; }
if wait_until 20 program_pid $prog && pid=$(program_pid $prog) && sleep 3 && in_tray; then
    check_rest "$pid" "in the tray"
else
    fail "the program starts in the tray"
fi
xdotool mousemove 400 300
sleep 0.3
$WINE64 "$ROOT/build/x86_64/vistrel_post.exe" $TRAY_MESSAGE 1 $WM_RBUTTONUP
sleep 1
xdotool key Up        # from no selection: the last item, "Выход"
sleep 0.2
xdotool key Return
wait_ended $prog 15 || fail "the program in the tray ends from its menu"
settings_clear_warned

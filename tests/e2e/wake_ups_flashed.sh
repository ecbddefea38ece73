#!/usr/bin/env bash
# After flashing, the program costs nothing at rest again: Start and Stop with the Start button
# (the pointer left on it, as a user leaves it), then the pointer rests on each control of the
# main window in turn; at each the program's wake-ups a second, seen from outside, stay within
# what a standard control costs, and with the pointer away it does not wake. Needs DISPLAY and
# WINEPREFIX set up by the test script. Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"
source "$ROOT/tests/e2e/wake_ups.bash"

start_walked_program

# Start and Stop with the Start button, the pointer left on it as a user leaves it.
read -r sx sy < <(controls_of VistrelMain Vistrel | awk '$1 == "Button" && $4 == "Старт" { print $2, $3; exit }')
xdotool mousemove "$sx" "$sy"; sleep 0.3; xdotool click 1
sleep 0.5
read -r rate cpu < <(wake_rate "$pid" 3)
echo "    flashing at an interval of 1000 ms, the pointer on the Start button: $rate wake-ups/s, $cpu ms CPU/s"
xdotool click 1
sleep 0.5
check_rest "$pid" "after a Start and a Stop, the pointer away"
walk_window "$pid" VistrelMain Vistrel "after a Start and a Stop"

key_in "$main" alt+F4
wait_ended $prog 15 || fail "the program ends after the walk"
settings_clear_warned

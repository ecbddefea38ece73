#!/usr/bin/env bash
# A program that lives beside the user's work all day costs nothing at rest, with an option
# window open too: the options window (from the system menu) with the mask window it opens, and
# the text's two option windows (opened with the main window's picture buttons) are walked, the
# pointer resting on each control in turn; at each the program's wake-ups a second, seen from
# outside, stay within what a standard control costs, and with the pointer away it does not
# wake. WALK_CELLS names other picture buttons, and WALK_OPTIONS=no leaves the options window
# out (wake_ups_pictures.sh). Needs DISPLAY and WINEPREFIX set up by the test script. Prints
# PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"
source "$ROOT/tests/e2e/wake_ups.bash"

start_walked_program

# The picture buttons in the main window's order: font, text position, text settings, open,
# picture position, picture settings.
mapfile -t cells < <(controls_of VistrelMain Vistrel | awk '$1 == "VistrelSpeedButton" { print $2, $3 }')
declare -A opens=([2]="Позиция текста на экране" [3]="Параметры вывода текста"
                  [5]="Позиция и размер изображения" [6]="Параметры вывода изображения")
for i in ${WALK_CELLS:-2 3}; do
    title=${opens[$i]}
    read -r x y <<<"${cells[$((i - 1))]:-}"
    [[ -n ${x:-} ]] || { fail "the main window's picture button $i is found"; continue; }
    xdotool mousemove "$x" "$y"; sleep 0.3; xdotool click 1
    if window=$(wait_window "$title"); then
        sleep 0.5
        check_rest "$pid" "\"$title\" open, the pointer away"
        walk_window "$pid" VistrelForm "$title" "\"$title\" open"
        key_in "$window" alt+F4
        wait_gone "$title" || { fail "\"$title\" closes"; exit 0; }
    else
        fail "\"$title\" opens for the walk"
    fi
done

if [[ ${WALK_OPTIONS:-yes} != no ]]; then
    title="Дополнительные параметры"
    if options=$(open_options_from_menu "$main" "$SHOTS/wake-ups-system-menu.png" "$title"); then
        sleep 0.5
        check_rest "$pid" "\"$title\" open, the pointer away"
        walk_window "$pid" VistrelForm "$title" "\"$title\" open"
        # The mask window, opened from its button there, is walked over the options window.
        mask_title="Маска и интервал"
        read -r x y < <(controls_of VistrelForm "$title" | awk '$4 ~ /^Маск/ { print $2, $3; exit }')
        if [[ -n ${x:-} ]]; then
            xdotool mousemove "$x" "$y"; sleep 0.3; xdotool click 1
        fi
        if mask=$(wait_window "$mask_title"); then
            sleep 0.5
            check_rest "$pid" "\"$mask_title\" open, the pointer away"
            walk_window "$pid" VistrelForm "$mask_title" "\"$mask_title\" open"
            key_in "$mask" Escape
            wait_gone "$mask_title" || { fail "\"$mask_title\" closes"; exit 0; }
        else
            fail "\"$mask_title\" opens from the options window for the walk"
        fi
        key_in "$options" Escape
        wait_gone "$title" || { fail "\"$title\" closes"; exit 0; }
    else
        fail "\"$title\" opens for the walk"
    fi
fi

key_in "$main" alt+F4
wait_ended $prog 15 || fail "the program ends after the walk"
settings_clear_warned

#!/usr/bin/env bash
# As a user whose display is set to 100 %, 150 % and 200 % would see it: the system's pixels per
# inch set as the display setting sets them, the program started each time; its main window is
# 1.0, 1.5 and 2.0 times its size at 100 % (6 pixels either way), its Start button wholly inside
# it, and what the X screen shows of it is its client area. A screenshot of each in $1
# (dpi-screen-<dpi>-main.png). The font dialog opens on the frame's font at each. Needs DISPLAY and WINEPREFIX set up by the test script; the
# setting is put back to 96 at the end. Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

set_dpi() {
    $WINE64 reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    $WINE64 reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    "$WINESERVER" -k >/dev/null 2>&1  # the setting is read as the prefix's server starts
    "$WINESERVER" -w
}
trap 'set_dpi 96' EXIT

# Whether $1 lies within $3 pixels of $2.
near() { (($1 - $2 <= $3 && $2 - $1 <= $3)); }

base_w="" base_h=""
for dpi in 96 144 192; do
    set_dpi "$dpi"
    settings_clear_warned
    $WINE64 "$ROOT/build/x86_64/vistrel.exe" &
    prog=$!
    main=$(wait_window Vistrel) || { fail "at $dpi: the main window appears"; kill $prog; continue; }
    # The probe reads the window once it is laid out; under load that may take a few tries.
    geometry=""
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        sleep 0.5
        geometry=$($WINE64 "$ROOT/build/x86_64/vistrel_geometry.exe" | tr -d '\r')
        grep -q '^outer ' <<<"$geometry" && grep -qE '^control .* Старт$' <<<"$geometry" && break
    done
    read -r _ outer_w outer_h < <(grep '^outer ' <<<"$geometry")
    read -r _ client_w client_h < <(grep '^client ' <<<"$geometry")
    read -r _ left top right bottom _ < <(grep -E '^control .* Старт$' <<<"$geometry")
    echo "at $dpi: outer ${outer_w:-?} x ${outer_h:-?}, client ${client_w:-?} x ${client_h:-?}," \
        "Start button ${left:-?},${top:-?} to ${right:-?},${bottom:-?}"
    if [[ -z ${outer_w:-} || -z ${left:-} ]]; then
        fail "at $dpi: the main window's size and its Start button are read"
    else
        if [[ $dpi == 96 ]]; then
            base_w=$outer_w base_h=$outer_h
        elif [[ -n $base_w ]]; then
            check "at $dpi: the main window is $dpi/96 of its size at 96 (${outer_w} x ${outer_h} for ${base_w} x ${base_h})" \
                eval "near $outer_w $((base_w * dpi / 96)) 6 && near $outer_h $((base_h * dpi / 96)) 6"
        fi
        check "at $dpi: the Start button lies wholly inside the window" \
            eval "((left >= 0 && top >= 0 && right <= client_w && bottom <= client_h))"
        eval "$(xdotool getwindowgeometry --shell "$main")"
        check "at $dpi: the screen shows the client area (${WIDTH} x ${HEIGHT})" \
            eval "near $WIDTH $client_w 1 && near $HEIGHT $client_h 1"
    fi
    shoot "$main" "$SHOTS/dpi-screen-$dpi-main.png"
    # The about message is the system's: it scales itself with the setting.
    read -r _ a_left a_top a_right a_bottom _ < <(grep -E '^control .* О программе$' <<<"$geometry")
    if [[ -n ${a_left:-} ]]; then
        click_at "$main" $(((a_left + a_right) / 2)) $(((a_top + a_bottom) / 2))
        about=""
        for _ in $(seq 100); do
            about=$(for id in $(xdotool search --onlyvisible --name '^Vistrel$' 2>/dev/null); do
                [[ $id != "$main" ]] && echo "$id"; done | head -n1)
            [[ -n $about ]] && break
            sleep 0.1
        done
        if [[ -n $about ]]; then
            sleep 0.3
            shoot "$about" "$SHOTS/dpi-screen-$dpi-about.png"
            eval "$(xdotool getwindowgeometry --shell "$about")"
            echo "at $dpi: the about message ${WIDTH} x ${HEIGHT}"
            if [[ $dpi == 96 ]]; then
                about_w=$WIDTH
            elif [[ -n ${about_w:-} ]]; then
                check "at $dpi: the about message is wider than at 96 ($WIDTH for $about_w)" \
                    eval "((WIDTH * 96 >= about_w * dpi * 8 / 10))"
            fi
            xdotool key Return
            wait_until 10 eval "! xdotool getwindowname $about >/dev/null 2>&1 || ! xdotool search --onlyvisible --name '^Vistrel\$' | grep -qx $about"
        else
            fail "at $dpi: the about message shows"
        fi
    fi
    # A first start's font dialog opens on the frame's own font: the face that draws Arial here,
    # at 43 pixels in points at this setting (not the first face and size of its lists).
    click_at "$main" $((342 * dpi / 96)) $((61 * dpi / 96))
    if wait_window "Шрифт" >/dev/null; then
        # The dialog fills its boxes after it shows: read until two reads 0.3 s apart agree
        # (a loaded machine is slower to fill them), 5 s at most.
        fields="" previous="-"
        for _ in $(seq 16); do
            sleep 0.3
            fields=$($WINE64 "$ROOT/build/x86_64/vistrel_fields.exe" "Шрифт" | tr -d '\r')
            [[ -n $fields && $fields == "$previous" ]] && break
            previous=$fields
        done
        face=$(sed -n 's/^1136 //p' <<<"$fields" | head -n1)  # the face box, then the size box
        size=$(sed -n 's/^1138 //p' <<<"$fields" | head -n1)
        points=$(((43 * 72 * 2 + dpi) / (2 * dpi)))  # 43 pixels, to the nearest point
        echo "at $dpi: the font dialog opens on \"$face\", size \"$size\""
        check "at $dpi: the font dialog opens on the frame's face" eval '[[ $face == Arial || $face == "Liberation Sans" ]]'
        check "at $dpi: the font dialog opens at the frame's 43 pixels ($points points)" \
            eval '[[ $size == "$points" || $size == "$((points - 1))" ]]'
        xdotool key Escape
        wait_gone "Шрифт"
    else
        fail "at $dpi: the font dialog opens"
    fi
    click_at "$main" 200 10
    xdotool key alt+F4
    check "at $dpi: the program ends when its window is closed" wait_ended $prog
done

#!/usr/bin/env bash
# A portable copy as a user makes one from the zip: the program and the Vistrel.ini the zip
# ships, in a folder of their own (a name outside the ANSI code page). Started, changed and
# closed, it keeps its settings in that file and leaves the registry without its key; started
# again it reads them back. The same program without the file keeps them in the registry; its
# settings saved to a file from its options window and loaded in a new portable copy's are that
# copy's settings.
# Needs DISPLAY and WINEPREFIX set up by the test script. Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

folder="$WINEPREFIX/drive_c/Vistrel переносная Ω"
ini="$folder/Vistrel.ini"
rm -rf "$folder"
mkdir -p "$folder"
cp "$ROOT/build/x86_64/vistrel.exe" "$folder/"
cp "$ROOT/packaging/Vistrel.ini" "$folder/"
trap 'rm -rf "$folder"' EXIT

start_copy() { start_program "$folder/vistrel.exe" "$folder"; }
click() {
    click_at "$main" "$1" "$2"
    sleep 0.2
}
key_absent() { ! $WINE64 reg query "$1" >/dev/null 2>&1; }
in_file() { grep -qxF "$1"$'\r' "$ini"; }

"$WINESERVER" -w
settings_clear
$WINE64 reg delete 'HKCU\Software\Lumovant' /f >/dev/null 2>&1

check "the portable program starts" start_copy || exit 0
click 175 62            # the frame text
xdotool key ctrl+a
xdotool type --delay 30 "Portable frame"
click 262 188           # the interval box
xdotool key ctrl+a
xdotool type --delay 30 2500
xdotool key Tab
sleep 0.3
check "closing saves" close_program
"$WINESERVER" -w
echo "    reg query HKCU\\Software\\Lumovant\\Vistrel after the portable run:"
if found=$($WINE64 reg query 'HKCU\Software\Lumovant\Vistrel' 2>/dev/null); then
    tr -d '\r' <<<"$found" | sed 's/^/        /'
else
    echo "        none: reg query ends with status $?"
fi
check "the registry has no settings key after the portable run" key_absent 'HKCU\Software\Lumovant\Vistrel'
check "nor the maker's key" key_absent 'HKCU\Software\Lumovant'
echo "    $ini:"
tr -d '\r' <"$ini" | sed 's/^/        /'
check "the typed text is in the file" in_file 'Text="Portable frame"'
check "the interval is in the file as a number" in_file 'Interval=2500'
check "the font style is in the file as one binary byte" in_file 'FontStyle=hex:00'
in_file_count=$(grep -Ec '^[A-Za-z]+=' "$ini")
check "the file is UTF-8 text" iconv -f UTF-8 -t UTF-8 "$ini" -o /dev/null
kept=$(cat "$ini")

check "the portable program starts again" start_copy || exit 0
check "closing again saves" close_program
check "a restart reads what was left and writes it back the same" test "$(cat "$ini")" = "$kept"
check "still no settings key" key_absent 'HKCU\Software\Lumovant\Vistrel'

# Without the file, the same program keeps its settings in the registry.
rm -f "$ini"
check "the program without its file starts" start_copy || exit 0
check "closing saves to the registry" close_program
check "the settings key is there" test -n "$(settings_query)"
check "the file held every value the registry holds" \
    test "$(settings_query | grep -Ec '^ +[A-Za-z]+ +REG_')" -eq "$in_file_count"
check "and no file was made" test ! -e "$ini"

# The settings carried from that copy to a new portable one, as a user would: "Сохранить в
# файл…" in the options window of the one, "Загрузить из файла…" in the other's.
carried="$WINEPREFIX/drive_c/carried.ini"
rm -f "$carried"
# The options window's file button captioned $1 (on its second page), the file dialog given
# C:\carried.ini, then Cancel.
through_options_file() {
    local options
    options=$(open_options_from_menu "$main" "$SHOTS/portable-system-menu.png" "Дополнительные параметры")
    [[ -n $options ]] || return 1
    key_in "$options" ctrl+Tab
    sleep 0.5
    click_control "Дополнительные параметры" "$1" || return 1
    sleep 2                  # the file dialog opens with its name box taking the keyboard
    xdotool key ctrl+a
    xdotool type --delay 30 'C:\carried.ini'
    xdotool key Return
    sleep 1
    "${@:2}"
    xdotool key Escape
    wait_gone "Дополнительные параметры"
    click_at "$main" 200 10  # the main window takes the keyboard again
}
check "the program without its file starts once more" start_copy || exit 0
click 175 62
xdotool key ctrl+a
xdotool type --delay 30 "Carried frame"
through_options_file "Со&хранить в файл…" wait_until 10 test -f "$carried"
check "the settings are saved to a file from the options window" test -f "$carried"
check "closing ends it" close_program
check "the saved file holds the typed text" grep -qxF 'Text="Carried frame"'$'\r' "$carried"
cp "$ROOT/packaging/Vistrel.ini" "$folder/"
settings_clear
check "a new portable copy starts" start_copy || exit 0
through_options_file "Загрузить из &файла…" sleep 1
check "closing saves" close_program
check "the new portable copy keeps the loaded text in its file" in_file 'Text="Carried frame"'
check "and has written no settings key" key_absent 'HKCU\Software\Lumovant\Vistrel'
rm -f "$carried"
settings_clear
exit 0

#!/usr/bin/env bash
# As a new user would: change the text, the interval, the font and an option in each option
# window (the picture ones too), close the program, start it again, close it again; the
# settings key holds the choices with their kinds both times.
# Needs DISPLAY and WINEPREFIX set up by the test script. Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

# Opens the option window titled $2 with a click at $1 of the main window, and waits until it
# shows and takes the keyboard.
open_window() {
    click_at "$main" $1
    wait_window "$2" >/dev/null
    sleep 0.3
}
# Closes the active option window titled $1.
close_window() {
    xdotool key alt+F4
    wait_gone "$1"
}
# A click at client coordinates of the main window.
click() {
    click_at "$main" "$1" "$2"
    sleep 0.2
}
has_value() { grep -Eq "^ +$1 +$2 +$3\$" <<<"$4"; }

"$WINESERVER" -w
settings_clear_warned

check "the program starts" start_program || exit 0
click 175 62            # the frame text
xdotool key ctrl+a
xdotool type --delay 30 "Hello frame"
click 262 188           # the interval box
xdotool key ctrl+a
xdotool type --delay 30 2500
xdotool key Tab
sleep 0.3
# The font: a face typed into the font dialog, taken with Enter.
click 342 61
wait_window "Шрифт" >/dev/null
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 30 "Liberation Serif"
xdotool key Return
wait_gone "Шрифт"
# The text position window: the horizontal list one up (to "По правому краю"), then closed.
open_window "369 61" "Позиция текста на экране"
xdotool key Up
sleep 0.3
close_window "Позиция текста на экране"
# The text output window: the background switched off, then closed.
open_window "396 61" "Параметры вывода текста"
xdotool key space
sleep 0.3
close_window "Параметры вывода текста"
# The picture position window: the top right cell and the original size, then closed.
open_window "369 127" "Позиция и размер изображения"
pos=$(window_named "Позиция и размер изображения")
if [[ -n $pos ]]; then
    xdotool mousemove --window "$pos" $((10 + 90 + 13)) $((5 + 20 + 13))
    sleep 0.3
    xdotool click 1
    sleep 0.3
    xdotool mousemove --window "$pos" $((170 + 10 + 8)) $((5 + 30 + 8))   # "Исходный"
    sleep 0.3
    xdotool click 1
    sleep 0.3
fi
check "the picture position window opens" test -n "$pos"
close_window "Позиция и размер изображения"
# The picture output window: loading from the folder switched on, then closed.
open_window "396 127" "Параметры вывода изображения"
out=$(window_named "Параметры вывода изображения")
if [[ -n $out ]]; then
    xdotool mousemove --window "$out" 20 13
    sleep 0.3
    xdotool click 1
    sleep 0.3
fi
check "the picture output window opens" test -n "$out"
close_window "Параметры вывода изображения"
check "closing saves" close_program

values=$(settings_query)
echo "$values" | sed 's/^/    /'
check "the typed text is stored as a string" has_value Text REG_SZ "Hello frame" "$values"
check "the interval is stored as a DWORD" has_value Interval REG_DWORD 0x9c4 "$values"
check "the duration is stored as a DWORD" has_value Long REG_DWORD 0x28 "$values"
check "the font style is one binary byte" has_value FontStyle REG_BINARY 00 "$values"
check "the font colour keeps the system colour" has_value FontColor REG_DWORD 0xff000008 "$values"
check "the font size is stored as a DWORD" has_value FontSize REG_DWORD '0x[0-9a-f]+' "$values"
check "the font face chosen in the dialog is stored" has_value FontName REG_SZ "Liberation Serif" "$values"
check "the text placement is stored" has_value GTextAlign REG_DWORD 0x2 "$values"
check "the text background switch is stored" has_value IsTextBackGround REG_DWORD 0x0 "$values"
check "the picture cell is stored" has_value PictPos REG_DWORD 0x3 "$values"
check "the picture size choice is stored" has_value PictSize REG_DWORD 0x1 "$values"
check "the folder switch is stored" has_value IsPictFolder REG_DWORD 0x1 "$values"
kinds_ok=yes
for v in ConnectType:DWORD Text:SZ PictPath:SZ Interval:DWORD Long:DWORD FontName:SZ \
         FontSize:DWORD FontColor:DWORD FontStyle:BINARY PictPos:DWORD PictSize:DWORD \
         IsPictFolder:DWORD PictFolderPath:SZ GTextAlign:DWORD VTextAlign:DWORD \
         IsTextBackGround:DWORD TextBackColor:DWORD IsTextFile:DWORD TextFileName:SZ \
         FrameMethod:DWORD AllMonitors:DWORD TrayIcon:DWORD HotKey:DWORD RandomOrder:DWORD \
         QuietFullScreen:DWORD AutoStart:DWORD Language:DWORD SmoothScaling:DWORD \
         TextRandomPlace:DWORD PictRandomPlace:DWORD Opacity:DWORD FlashLimit:DWORD \
         FlashWarningSeen:DWORD KeepOutOfCapture:DWORD \
         MaskKind:DWORD MaskPath:SZ MaskLong:DWORD MaskBefore:DWORD IntervalMax:DWORD; do
    grep -Eq "^ +${v%%:*} +REG_${v##*:}( |\$)" <<<"$values" || { echo "    missing or of another kind: $v"; kinds_ok=no; }
done
check "every setting is stored with its kind" test $kinds_ok = yes
# The nineteen values, the fifteen of the options window and the five of the mask window.
check "nothing else is stored" test "$(grep -Ec '^ +[A-Za-z]+ +REG_' <<<"$values")" -eq 39

check "the program starts again" start_program || exit 0
check "closing again saves" close_program
again=$(settings_query)
check "a restart loads what was left" test "$again" = "$values"

# A text stored as Unicode by another tool (a .reg file of version 5, in UTF-16) comes back
# exactly after a start and an exit, with no companion value beside it.
unicode_reg=$(mktemp --suffix=.reg /tmp/vistrel-unicode.XXXXXX)
exported=$(mktemp --suffix=.reg /tmp/vistrel-exported.XXXXXX)
trap 'rm -f "$unicode_reg" "$exported"' EXIT
printf '\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Lumovant\\Vistrel]\r\n"Text"="Ωμέγα ok"\r\n' |
    iconv -f UTF-8 -t UTF-16LE >"$unicode_reg"
exported_text() {
    rm -f "$exported"
    $WINE64 reg export "$SETTINGS_KEY" "Z:${exported//\//\\}" /y >/dev/null 2>&1
    iconv -f UTF-16 -t UTF-8 "$exported" 2>/dev/null | tr -d '\r\000'
}
"$WINESERVER" -w
$WINE64 reg import "Z:${unicode_reg//\//\\}" >/dev/null 2>&1
check "the Unicode text is imported" grep -aFqx '"Text"="Ωμέγα ok"' <<<"$(exported_text)"
check "the program starts with the Unicode text" start_program || exit 0
check "closing with the Unicode text saves" close_program
"$WINESERVER" -w
after=$(exported_text)
grep -aF '"Text' <<<"$after" | sed 's/^/    /'
check "the Unicode text comes back exactly" grep -aFqx '"Text"="Ωμέγα ok"' <<<"$after"
check "no companion value is stored" test "$(grep -ac '\.UTF16"' <<<"$after")" -eq 0

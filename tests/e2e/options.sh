#!/usr/bin/env bash
# As a new user would: open "Дополнительно…" from the main window's system menu with the
# keyboard (Alt+Space, then the item), go to its second page with Ctrl+Tab, turn on the tray
# icon and random order there (each found where the program has put it), press OK,
# minimise the main window (it leaves the screen for the notification area), quit from
# the tray menu's "Выход", and start again: the choices are in the settings key both times.
# Wine on a bare X server has no notification area to click: the icon's right click is sent to
# the main window as the shell sends it (tests/e2e/tools/post_message.cpp), and the menu that
# opens is used with the keyboard. Needs DISPLAY and WINEPREFIX set up by the test script.
# Prints PASS/FAIL lines; screenshots in $1.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

WM_APP=$((0x8000))
TRAY_MESSAGE=$((WM_APP + 1))   # the icon's callback message
WM_RBUTTONUP=$((0x0205))

start_program() {
    $WINE64 "$ROOT/build/x86_64/vistrel.exe" &
    prog=$!
    main=$(wait_window Vistrel)
}
ended() { wait_ended $prog; }
hidden() { ! xdotool search --onlyvisible --name '^Vistrel$' 2>/dev/null | grep -qx "$main"; }
has_value() { grep -Eq "^ +$1 +$2 +$3\$" <<<"$4"; }
# The system menu with the keyboard: Alt+Space opens it on its first item; Up wraps round to the
# bottom, where Wine adds "О Wine" under "Закрыть"; two more reach "Дополнительно…".
open_options() { options=$(open_options_from_menu "$main" "$SHOTS/system-menu.png" "Дополнительные параметры"); }

"$WINESERVER" -w
settings_clear_warned

start_program
check "the program starts" test -n "$main" || exit 0
open_options
check "Alt+Space and the menu item open the options window" test -n "$options"
if [[ -n $options ]]; then
    shoot "$options" "$SHOTS/options-window.png"
    key_in "$options" ctrl+Tab
    sleep 0.5
    shoot "$options" "$SHOTS/options-window-program.png"
    check "Ctrl+Tab shows the second page, with the tray icon's box" \
        click_control "Дополнительные параметры" "Значок в области &уведомлений"
    sleep 0.3
    check "the random order's box is on it too" click_control "Дополнительные параметры" "В &случайном порядке"
    sleep 0.3
    click_control "Дополнительные параметры" "ОК"
    check "OK closes the options window" wait_gone "Дополнительные параметры"
fi
# Minimising through the system menu as well: Alt+Space, then "Свернуть" by its place.
click_at "$main" 200 10
sleep 0.3
xdotool key alt+space
sleep 0.5
for _ in 1 2 3; do xdotool key Down; sleep 0.15; done
xdotool key Return
check "minimised, the main window leaves the screen for the notification area" wait_until 10 hidden

# The icon's right click as the shell reports it, at a known place of the pointer.
xdotool mousemove 400 300
sleep 0.3
$WINE64 "$ROOT/build/x86_64/vistrel_post.exe" $TRAY_MESSAGE 1 $WM_RBUTTONUP
sleep 1
import -window root "$SHOTS/tray-menu.png" 2>/dev/null
xdotool key Up        # from no selection: the last item, "Выход"
sleep 0.2
xdotool key Return
check "Выход in the tray menu ends the program" ended

values=$(settings_query)
echo "$values" | sed 's/^/    /'
check "the tray icon option is stored" has_value TrayIcon REG_DWORD 0x1 "$values"
check "the random order option is stored" has_value RandomOrder REG_DWORD 0x1 "$values"
check "the other options keep their defaults" has_value QuietFullScreen REG_DWORD 0x0 "$values"
check "the windows' own values are saved too" has_value Interval REG_DWORD 0x3e8 "$values"

start_program
check "the program starts again, its window showing" test -n "$main"
open_options
check "the options window opens again" test -n "$options"
if [[ -n $options ]]; then
    shoot "$options" "$SHOTS/options-window-again.png"
    xdotool key Escape
    wait_gone "Дополнительные параметры"
fi
xdotool mousemove 400 300
sleep 0.3
$WINE64 "$ROOT/build/x86_64/vistrel_post.exe" $TRAY_MESSAGE 1 $WM_RBUTTONUP
sleep 1
xdotool key Up
sleep 0.2
xdotool key Return
check "the tray menu's Выход ends the program again" ended
again=$(settings_query)
check "a restart keeps what was chosen" test "$again" = "$values"

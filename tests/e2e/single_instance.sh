#!/usr/bin/env bash
# Starting the program while it runs, as a user does from its shortcut when the window is hidden
# in the notification area: both orders of /tray and of /start. The second start ends by itself,
# leaves one main window and one tray icon, writes no settings, and the first copy keeps the
# hotkey (Ctrl+Shift+F9, which toggles flashing afterwards) and saves once, at its own exit.
# Needs DISPLAY and WINEPREFIX set up by the test script. Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

HOTKEY=$(((0x02 | 0x01) << 8 | 0x78))   # Ctrl+Shift+F9 in the hotkey box's terms

not_by_hand() { grep -Eq '^ +Text +REG_SZ ' <<<"$1" && ! grep -q 'typed by hand' <<<"$1"; }
# The tray icon and the hotkey on, frames often and long enough to be seen: one registry call.
SETTINGS=$(mktemp --suffix=.reg /tmp/vistrel-single.XXXXXX)
trap 'rm -f "$SETTINGS"' EXIT
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Lumovant\\Vistrel]\r\n"TrayIcon"=dword:00000001\r\n"HotKey"=dword:%08x\r\n"Interval"=dword:0000012c\r\n"Long"=dword:000000fa\r\n' \
    $HOTKEY >"$SETTINGS"
visible_mains() {
    local id n=0
    for id in $(xdotool search --onlyvisible --name '^Vistrel$' 2>/dev/null); do n=$((n + 1)); done
    echo $n
}
# Wine on a bare X server keeps the icons in a window of its own, one 20-pixel slot each.
tray_icons() {
    local tray
    tray=$(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -n1)
    [[ -z $tray ]] && { echo 0; return; }
    eval "$(xdotool getwindowgeometry --shell "$tray")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -depth 8 rgb:- 2>/dev/null |
        python3 -c '
import sys
w, h = int(sys.argv[1]), int(sys.argv[2])
raw = sys.stdin.buffer.read()
px = lambda x, y: raw[(y * w + x) * 3:(y * w + x) * 3 + 3]
ground = px(w - 1, h - 1)
print(sum(1 for s in range(0, w - 19, 20) if any(px(x, y) != ground for x in range(s, s + 20) for y in range(h))))
' "$WIDTH" "$HEIGHT"
}
window_shows() { wait_window Vistrel >/dev/null; }
tray_has_icon() { [[ $(tray_icons) -ge 1 ]]; }

# first switches | second switches | the window shows after the second start | flashing after it
while IFS='|' read -r first second shown flash; do
    what="first '${first}', then '${second}'"
    "$WINESERVER" -w
    settings_clear_warned
    $WINE64 reg import "Z:${SETTINGS//\//\\}" >/dev/null 2>&1
    # shellcheck disable=SC2086
    $WINE64 "$ROOT/build/x86_64/vistrel.exe" $first &
    one=$!
    if [[ $first == *"/tray"* ]]; then
        check "$what: the first copy starts in the notification area" wait_until 15 tray_has_icon
    else
        check "$what: the first copy shows its window" window_shows
    fi
    # A value changed by hand while the first copy runs: only an exit that writes replaces it.
    settings_put Text REG_SZ "typed by hand"
    before=$(settings_query)

    # shellcheck disable=SC2086
    $WINE64 "$ROOT/build/x86_64/vistrel.exe" $second &
    two=$!
    check "$what: the second copy ends by itself" wait_ended $two 30
    check "$what: the first copy runs on" kill -0 $one
    check "$what: the second copy wrote no settings" test "$(settings_query)" = "$before"
    if [[ $shown == yes ]]; then
        wait_window Vistrel >/dev/null
        check "$what: one main window shows" test "$(visible_mains)" -eq 1
    else
        check "$what: the window stays in the notification area" test "$(visible_mains)" -eq 0
    fi
    check "$what: one tray icon" test "$(tray_icons)" -eq 1
    if [[ $flash == yes ]]; then check "$what: flashing is on" flashing; else check "$what: flashing is off" quiet; fi

    # The hotkey is still the first copy's: it toggles flashing. Wine hears keys only while one
    # of its windows has the keyboard: a window left hidden is shown by one more start.
    [[ $shown == yes ]] || timeout 60 $WINE64 "$ROOT/build/x86_64/vistrel.exe" >/dev/null 2>&1
    main=$(wait_window Vistrel)
    click_at "$main" 200 10
    xdotool key ctrl+shift+F9
    sleep 0.5
    if [[ $flash == yes ]]; then check "$what: the hotkey stops flashing" quiet; else check "$what: the hotkey starts flashing" flashing; fi
    [[ $flash == yes ]] || { xdotool key ctrl+shift+F9; sleep 0.5; }
    xdotool key alt+F4
    check "$what: closing the window ends the program" wait_ended $one 15
    values=$(settings_query)
    check "$what: the hotkey is kept in the settings" grep -Eq "^ +HotKey +REG_DWORD +0x378\$" <<<"$values"
    check "$what: the first copy saved at its exit" not_by_hand "$values"
    kill $one $two 2>/dev/null
    "$WINESERVER" -k 2>/dev/null
done <<'EOF_CASES'
/tray||yes|no
|/tray|yes|no
/start||yes|yes
|/start|yes|yes
EOF_CASES

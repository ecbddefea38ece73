#!/usr/bin/env bash
# The program in a Downloads folder beside DLLs planted under the names of system DLLs: none of
# them may run. Windows looks in a program's own folder first for every DLL that is not one of its
# known DLLs; Wine does the same for the DLLs it is told to prefer as native copies
# (WINEDLLOVERRIDES=name=n,b).
# The names: every DLL the program names in its file (imports, delay-loaded and run-time DLLs)
# and every DLL its process loads while used as below (Wine's load log of a first round), less
# the known DLLs and what the system's own DLLs load before the program can narrow its search
# (tests/common/known_dlls.bash). A DLL that leaves a mark when loaded
# (tests/e2e/tools/mark_dll.cpp) is copied beside the program under each of those names, and a
# second round is played: start, flash with the screen copy, open the font, open-file, colour and
# folder dialogs and the options window, flash with frames in a window of their own, exit. No mark
# may be left.
# VISTREL_PROGRAM names another build of the program to try (the default is this one's).
# Needs DISPLAY and WINEPREFIX set up by the test script. Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"
source "$ROOT/tests/common/known_dlls.bash"

PROGRAM=${VISTREL_PROGRAM:-$ROOT/build/x86_64/vistrel.exe}
MARK_DLL=$ROOT/build/x86_64/vistrel_mark.dll

# The DLL names in the file $1: its imports and delay-loaded DLLs (8-bit names) and the names it
# loads at run time (UTF-16 ones), lower case, without ".dll".
named_in_file() {
    { strings -a "$1"; strings -a -el "$1"; } | grep -Eio '^[a-z0-9_.-]+\.dll$' | tr 'A-Z' 'a-z' | sed 's/\.dll$//'
}
# The DLLs the process of the program loaded, from Wine's load log $1 (with process ids).
loaded_in_log() {
    local pid
    pid=$(grep -m1 -o '^[0-9a-f]*:[0-9a-f]*:trace:loaddll:[a-z_]* Loaded L"[^"]*vistrel\.exe"' "$1" | cut -d: -f1)
    [[ -n $pid ]] || return 0
    grep "^$pid:" "$1" | grep -o 'Loaded L"[^"]*\.dll"' | sed 's/.*\\\\//; s/"$//' | tr 'A-Z' 'a-z' | sed 's/\.dll$//'
}

# The visible top-level windows, one id a line.
visible_windows() { xdotool search --onlyvisible --name '.' 2>/dev/null | sort; }
# Clicks at $2 $3 of window $1 and waits for a window that was not there before (a common dialog
# shows under the title of the system's language); closes it with Escape, or with a click at $4 $5
# of it when given, and waits until it goes.
dialog_opens() {
    local before window=""
    before=$(visible_windows)
    click_at "$1" "$2" "$3"
    for _ in $(seq 150); do
        window=$(comm -13 <(echo "$before") <(visible_windows) | head -n1)
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || return 1
    sleep 0.5
    if (($# == 5)); then click_at "$window" "$4" "$5"; else xdotool key Escape; fi
    for _ in $(seq 100); do
        visible_windows | grep -qx "$window" || return 0
        sleep 0.1
    done
    return 1
}
# A frame is caught within 30 s: the first round's load log slows the program down.
frames_show() { wait_until 30 frame_up; }
# Closes the option window titled $1 with the close key.
close_window() { xdotool key alt+F4; wait_gone "$1"; }

# One round of use of the program in folder $1; PASS/FAIL lines prefixed by $2.
use_program() {
    local dir=$1 round=$2 main prog window
    settings_clear_warned
    # Frames long and often enough to be seen by a look at the screen.
    settings_put Interval REG_DWORD 300
    settings_put Long REG_DWORD 250
    (cd "$dir" && exec $WINE64 "$dir/vistrel.exe") &
    prog=$!
    main=$(wait_window Vistrel) || { fail "$round: the program starts"; kill $prog; "$WINESERVER" -k; return; }
    pass "$round: the program starts"
    sleep 0.5
    click_at "$main" 50 270    # "Старт", frames by screen copy
    check "$round: frames by screen copy show" frames_show
    click_at "$main" 50 270    # "Стоп"
    sleep 0.5
    check "$round: the font dialog opens and closes" dialog_opens "$main" 342 61
    check "$round: the open-file dialog opens and closes" dialog_opens "$main" 342 127
    click_at "$main" 396 61    # the text output window
    window=$(wait_window "Параметры вывода текста")
    if [[ -n $window ]]; then
        check "$round: the colour dialog opens and closes" dialog_opens "$window" 125 53
        close_window "Параметры вывода текста"
    else
        fail "$round: the text output window opens"
    fi
    click_at "$main" 396 127   # the picture output window
    window=$(wait_window "Параметры вывода изображения")
    if [[ -n $window ]]; then
        check "$round: the folder chooser opens and closes" dialog_opens "$window" 276 41 128 282   # "Отмена"
        close_window "Параметры вывода изображения"
    else
        fail "$round: the picture output window opens"
    fi
    window=$(open_options_from_menu "$main" "$SHOTS/planted-system-menu.png" "Дополнительные параметры")
    if [[ -n $window ]]; then
        pass "$round: the options window opens"
        click_control "Дополнительные параметры" "В &окне поверх экрана"   # frames in a window of their own
        click_control "Дополнительные параметры" "ОК"
        wait_gone "Дополнительные параметры"
        click_at "$main" 50 270      # "Старт"
        check "$round: frames in a window of their own show" frames_show
        click_at "$main" 50 270      # "Стоп"
        sleep 0.5
    else
        fail "$round: the options window opens"
    fi
    click_at "$main" 200 10
    xdotool key alt+F4
    check "$round: the program ends when closed" wait_ended $prog 20
    "$WINESERVER" -k >/dev/null 2>&1
    settings_clear_warned
}

"$WINESERVER" -w
DOWNLOADS=$(mktemp -d "$WINEPREFIX/drive_c/users/Public/Downloads.XXXXXX" 2>/dev/null ||
    mktemp -d "$WINEPREFIX/drive_c/Downloads.XXXXXX")
trap 'rm -rf "$DOWNLOADS"' EXIT
cp "$PROGRAM" "$DOWNLOADS/vistrel.exe"

echo "-- first round, nothing planted: what the program loads"
LOG=$DOWNLOADS/loaddll.log
WINEDEBUG=+pid,+loaddll use_program "$DOWNLOADS" "unplanted" 2>"$LOG"
names=$({ named_in_file "$PROGRAM"; loaded_in_log "$LOG"; } | sort -u)
rm -f "$LOG"
with_known
tried=()
for name in $names; do
    known_dll "$name" && continue
    [[ $WITH_KNOWN == *" $name "* ]] && continue
    [[ -f $DOWNLOADS/$name.dll ]] && continue
    cp "$MARK_DLL" "$DOWNLOADS/$name.dll"
    tried+=("$name")
done
echo "loaded by the system's own DLLs, not planted:$WITH_KNOWN"
echo "planted beside the program: ${tried[*]}"
check "DLLs that are not known ones are planted (${#tried[@]})" test ${#tried[@]} -gt 0

echo "-- second round, Wine told to prefer the planted copies"
overrides=$(IFS=,; echo "${tried[*]}")
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$overrides=n,b" use_program "$DOWNLOADS" "planted"
marks=$(cd "$DOWNLOADS" && ls -- *.mark 2>/dev/null | sed 's/\.dll\.mark$//' | tr '\n' ' ')
if [[ -z $marks ]]; then
    pass "no planted DLL ran"
else
    fail "planted DLLs ran: $marks"
fi
true

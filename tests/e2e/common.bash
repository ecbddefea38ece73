# Sourced by the end-to-end scripts: results as PASS/FAIL lines, and finding, clicking and
# photographing the program's windows on the X screen.
source "$ROOT/scripts/wine-env.sh"

# Screenshots go to the folder the test script names (its first argument), unless the script
# has set SHOTS itself (the installer checks take it later on their command line).
SHOTS=${SHOTS:-${1:-$ROOT/build/screens}}
mkdir -p "$SHOTS"

# The program's settings, as the scripts set, read and clear them.
SETTINGS_KEY='HKCU\Software\Lumovant\Vistrel'
settings_clear() { $WINE64 reg delete "$SETTINGS_KEY" /f >/dev/null 2>&1; }
settings_query() { $WINE64 reg query "$SETTINGS_KEY" 2>/dev/null | tr -d '\r'; }
settings_put() { $WINE64 reg add "$SETTINGS_KEY" /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1; }  # name, kind, data
# Nothing stored but that the flashing's warning was confirmed once: a Start flashes at once.
settings_clear_warned() { settings_clear; settings_put FlashWarningSeen REG_DWORD 1; }

pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; }
check() { local name=$1; shift; if "$@"; then pass "$name"; else fail "$name"; fi; }

# The visible window whose title is exactly $1 (Cyrillic titles are compared, not searched).
window_named() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]] && { echo "$id"; return 0; }
    done
    return 1
}
# Waits up to 20 s: a start under Wine can take several seconds while the other lanes compile.
wait_window() {
    for _ in $(seq 200); do window_named "$1" && return 0; sleep 0.1; done
    return 1
}
# Runs "$@" every 50 ms until it succeeds (0) or $1 seconds have gone (1).
wait_until() {
    local bound=$1 start=$SECONDS
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS - start >= bound)) && return 1
        sleep 0.05
    done
}
# Waits until no visible window is titled $1 (Wine keeps a closed window's X window a while
# without a window manager); bounded by 10 s.
no_window_named() { ! window_named "$1"; }
wait_gone() { wait_until 10 no_window_named "$1"; }
# Waits until process $1 has ended and gives its exit status, or kills it after $2 seconds
# (default 15) and fails.
not_running() { ! kill -0 "$1" 2>/dev/null; }
wait_ended() {
    wait_until "${2:-15}" not_running "$1" && { wait "$1"; return; }
    kill "$1" 2>/dev/null
    return 1
}
# Starts the program ($1, the build's by default) in folder $2 (the current one by default): sets
# prog (the Wine command's pid) and main (its window, once shown; 20 s at most).
start_program() {
    local exe=${1:-$ROOT/build/x86_64/vistrel.exe}
    (cd "${2:-.}" && exec $WINE64 "$exe") &
    prog=$!
    main=""
    for _ in $(seq 200); do
        main=$(xdotool search --onlyvisible --name '^Vistrel$' 2>/dev/null | head -n1)
        [[ -n $main ]] && break
        sleep 0.1
    done
    [[ -n $main ]]
}
# Closes the main window with the keyboard and waits for the program to end.
close_program() {
    xdotool key alt+F4
    wait_ended $prog
}
# Whether one look at the screen's left edge, half-way down, catches the default frame (white
# there).
frame_up() {
    local screen_h
    read -r _ screen_h < <(xdotool getdisplaygeometry)
    [[ $(import -window root -crop "1x1+1+$((screen_h / 2))" -depth 8 txt:- 2>/dev/null | tail -n1) == *"#FFFFFF"* ]]
}
# How many of FRAME_LOOKS (default 4) looks 0.1 s apart caught a frame.
frames_seen() {
    local n=0
    for _ in $(seq "${FRAME_LOOKS:-4}"); do
        frame_up && n=$((n + 1))
        sleep 0.1
    done
    echo $n
}
# Flashing: a frame is caught within 10 s. While the other lanes compile, a tick can come later
# than a quarter interval after its slot, and the program rightly skips that beat; a fixed number
# of looks then misses frames that are there. Quiet: none of FRAME_LOOKS looks caught one.
flashing() { wait_until 10 frame_up; }
quiet() { [[ $(frames_seen) -eq 0 ]]; }
# Clicks at client coordinates of window $1 (with no manager, the X window is the client area);
# Wine needs a moment between the move and the click.
click_at() {
    xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.3
    xdotool click 1
}
# A screenshot of window $1's rectangle into file $2.
shoot() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$2" 2>/dev/null
}

# The probe beside the running program (tests/soak/probe.cpp): its windows and their controls as
# the system has them.
PROBE="$ROOT/build/x86_64/vistrel_probe.exe"
# The controls of the program's visible window of class $1 and title $2, one "CLASS X Y TEXT" a
# line (X Y: its middle on the screen).
controls_of() {
    $WINE64 "$PROBE" controls 2>/dev/null | tr -d '\r' | awk -v want="window $1 $2" '
        /^window / { inside = ($0 == want); next }
        inside && /^control / { sub(/^control /, ""); print }'
}
# Clicks the visible control whose text is $2 (with its "&") in the program's window titled $1,
# where the program has put it; fails when there is none.
click_control() {
    local x="" y=""
    read -r x y < <(controls_of VistrelForm "$1" | awk -v want="$2" '
        { x = $2; y = $3; sub(/^[^ ]+ [^ ]+ [^ ]+ /, ""); if ($0 == want) { print x, y; exit } }')
    [[ -n $x ]] || return 1
    xdotool mousemove "$x" "$y"
    sleep 0.3
    xdotool click 1
}
# Keys for window $1: with no window manager the keyboard follows the pointer, so the pointer
# goes to the window's middle first.
key_in() {
    local win=$1 X Y WIDTH HEIGHT SCREEN WINDOW
    shift
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    sleep 0.3
    xdotool key "$@"
}

# Opens the options window from the system menu of the main window $1 with the keyboard:
# Alt+Space, then Up three times past Wine's own last item and the line. The open menu is
# photographed into $2; prints the window titled $3 once it shows (nothing after 20 s).
open_options_from_menu() {
    click_at "$1" 200 10   # the main window takes the keyboard
    sleep 0.3
    xdotool key alt+space
    sleep 1
    for _ in 1 2 3; do xdotool key Up; sleep 0.2; done
    import -window root "$2" 2>/dev/null
    xdotool key Return
    wait_window "$3"
}

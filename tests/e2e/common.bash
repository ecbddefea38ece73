# Sourced by the end-to-end scripts: results as PASS/FAIL lines, and finding, clicking and
# photographing the program's windows on the X screen.
source "$ROOT/scripts/wine-env.sh"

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
wait_window() {
    for _ in $(seq 100); do window_named "$1" && return 0; sleep 0.1; done
    return 1
}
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

# Sourced by the wake-up checks: how often the program's process wakes, seen from outside (the
# kernel's count of its threads' context switches), with the pointer resting on each control of
# each of its windows in turn.

# A standard control wakes its program while the pointer rests on it: the spin box's arrows
# (the common controls' up-down), which ask the system to say when the pointer leaves, 26 to 35
# a second here, up to 55 in a short look on a loaded machine; an edit box or a label, none. A
# control above this bound runs a loop of its own (a busy one wakes it a thousand times).
WAKE_BOUND=80
# With the pointer away from our windows and nothing flashing, the program sleeps; unless the
# keyboard focus is in a box, whose caret blinks as in every program (14 to 18 a second here).
REST_BOUND=1
CARET_BOUND=30

# The Linux process of the program started as $1 (the pid of the Wine command, which the
# program's process is or is started by).
program_pid() {
    local pid
    for pid in $1 $(pgrep -P "$1" 2>/dev/null); do
        [[ $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) == *vistrel.exe* ]] && { echo "$pid"; return 0; }
    done
    return 1
}
# A wake-up is a voluntary switch: a thread that slept and was woken. The involuntary ones are
# the machine's other work taking the core from a running thread, and rise with its load.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'; }
cpu_ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat 2>/dev/null; }
# Wake-ups a second of process $1 over $2 seconds (default 1), then its CPU ms a second.
wake_rate() {
    local pid=$1 secs=${2:-1} s0 s1 c0 c1 t0 t1 hz
    hz=$(getconf CLK_TCK)
    s0=$(switches "$pid") c0=$(cpu_ticks "$pid") t0=$(usec_now)
    sleep "$secs"
    s1=$(switches "$pid") c1=$(cpu_ticks "$pid") t1=$(usec_now)
    echo $(((s1 - s0) * 1000000 / (t1 - t0))) $(((c1 - c0) * 1000000000 / hz / (t1 - t0)))
}
usec_now() { echo "${EPOCHREALTIME/./}"; }

# The pointer away from every window (the screen's corner; our windows are centred).
pointer_away() { xdotool mousemove 1 1; }

# The program started as $1 goes when the script ends, whatever became of the script.
end_program_at_exit() {
    trap "kill $1 2>/dev/null" EXIT
    trap "exit 1" TERM INT
}

# Starts the program with no settings for a walk: sets prog, main (its window) and pid (its
# process); ends the script with a FAIL line when it does not start.
start_walked_program() {
    "$WINESERVER" -w
    settings_clear_warned
    $WINE64 "$ROOT/build/x86_64/vistrel.exe" &
    prog=$!
    end_program_at_exit $prog
    main=$(wait_window Vistrel) || { fail "the program starts for the wake-up walk"; exit 0; }
    pid=$(program_pid $prog) || { fail "the program's process is found"; exit 0; }
    sleep 1
}


# Rests the pointer on each control of the window of class $2 and title $3 of process $1, as a
# pointer arrives there (from elsewhere, then a small move once the last control has let go),
# and checks the wake-ups a second at each. $4 names the state in the lines; $5, the controls
# walked already (WALKED, as the walk before left it: another page's), are not walked again.
# What takes the time at each control is the tooltip's wait and the look; the pointer stays
# away, and before its small move, only a tenth of a second, as long as Wine needs to take each
# move as one.
walk_window() {
    local pid=$1 cls=$2 title=$3 state=$4 skip=${5:-} n=0 worst=0 worst_at="" kind x y text rate cpu over=""
    local list
    list=$(controls_of "$cls" "$title")
    [[ -n $list ]] || { fail "$state: the window \"$title\" has controls to walk"; return; }
    WALKED=$list
    while read -r kind x y text; do
        [[ -n $skip ]] && grep -qxF -- "$kind $x $y $text" <<<"$skip" && continue
        n=$((n + 1))
        pointer_away
        sleep 0.1
        xdotool mousemove "$x" "$y"
        sleep 0.1
        xdotool mousemove "$((x + 1))" "$y"
        # Long enough for a control's tooltip to have come (the system's hover time, 400 ms,
        # and its drawing, a burst of a hundred wake-ups under Wine): its one showing is no
        # loop, and what is counted is the rest that follows. The look stays 0.6 s: the spin
        # box's arrows wake in bursts that a shorter one misses.
        sleep 0.8
        read -r rate cpu < <(wake_rate "$pid" 0.6)
        echo "    $state: $title: #$n $kind \"${text:0:24}\" at $x,$y: $rate wake-ups/s, $cpu ms CPU/s"
        ((rate > worst)) && worst=$rate worst_at="#$n $kind"
        ((rate > WAKE_BOUND)) && over+=" #$n $kind ($rate/s)"
    done <<<"$list"
    pointer_away
    if [[ -z $over ]]; then
        pass "$state: the pointer on each of the $n controls of \"$title\" wakes the program at most $WAKE_BOUND times a second (most: $worst${worst_at:+, $worst_at})"
    else
        fail "$state: controls of \"$title\" wake the program above $WAKE_BOUND a second:$over"
    fi
}

# The program at rest with the pointer away: $2 names the state.
check_rest() {
    local rate cpu bound=$REST_BOUND why="" caret
    pointer_away
    caret=$($WINE64 "$PROBE" controls 2>/dev/null | tr -d '\r' | sed -n 's/^caret //p')
    [[ -n $caret ]] && bound=$CARET_BOUND why=", a caret blinking in the focused $caret"
    sleep 1
    read -r rate cpu < <(wake_rate "$1" 3)
    echo "    $2: $rate wake-ups/s, $cpu ms CPU/s$why"
    check "$2: the program at rest wakes at most $bound a second$why ($rate)" test "$rate" -le "$bound"
}

#!/usr/bin/env bash
# The frame's time on the screen, seen from outside the program: for each method and hold, the
# program flashes a text of about 200 x 60 on a red background (Interval 300) on a fresh screen,
# and damage_watch stamps when the red appears and when it is gone. Prints the table, and beside
# it the program's own timing log for the same frames. Nothing passes or fails on a time.
#
#   timing.sh PROGRAM.exe [FRAMES] [nolog]
#
# Needs DISPLAY and WINEPREFIX set up by the caller, and build/native/damage_watch built.
# TIMING_METHODS (0 screen copy, 1 frame window; "0 1") and TIMING_HOLDS ("1 5 17 50 250") pick
# the cases.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/scripts/wine-env.sh"
exe=$1
frames=${2:-33}
uselog=${3:-log}
watch=$ROOT/build/native/damage_watch
out=$(mktemp -d /tmp/vistrel-timing.XXXXXX)
key='HKCU\Software\Lumovant\Vistrel'
reg() { $WINE64 reg add "$key" /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1; }
source "$ROOT/bench/x11/timing_frame.bash"
size=$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
read -r W H <<<"$size"
for method in ${TIMING_METHODS:-0 1}; do
    for hold in ${TIMING_HOLDS:-1 5 17 50 250}; do
        case=$out/m$method-h$hold
        $WINE64 reg delete "$key" /f >/dev/null 2>&1
        reg ConnectType REG_DWORD 1
        timing_frame
        reg Long REG_DWORD "$hold"
        reg FrameMethod REG_DWORD "$method"
        "$WINESERVER" -w
        # The middle of the screen, inside the text's red box whatever the glyphs.
        "$watch" $((W / 2 - 30)) $((H / 2 - 12)) 60 24 ff0000 $((frames / 2 + 30)) "$frames" >"$case.watch" 2>"$case.err" &
        wpid=$!
        for _ in $(seq 50); do grep -q ready "$case.err" && break; sleep 0.1; done
        args=(/start)
        [[ $uselog == log ]] && args+=("/timinglog=$(winepath -w "$case.csv" 2>/dev/null)")
        $WINE64 "$exe" "${args[@]}" >/dev/null 2>&1 &
        ppid=$!
        wait "$wpid"
        "$WINESERVER" -k >/dev/null 2>&1
        wait "$ppid" 2>/dev/null
        "$WINESERVER" -w
    done
done
python3 "$ROOT/bench/x11/timing_table.py" "$out" "$frames"
rm -rf "$out"

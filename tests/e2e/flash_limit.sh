#!/usr/bin/env bash
# The flash limit seen from outside, as a camera would: a white and a saturated red picture over
# the whole black screen, and a 40 x 30 white one, flashed at Interval 300 for 17 ms by both
# methods with the limit on and off, while damage_watch stamps every frame's coming and going.
# A frame over the whole screen is a flash: no more than three come in any one second, and none
# is dropped (they keep coming, three a second, which a frame window held two seconds would not).
# The small frame and the limit turned off keep the interval. The figures are printed as INFO
# lines; only the counts pass or fail. Needs DISPLAY and WINEPREFIX set up by the test script,
# and build/native/damage_watch.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

watch=$ROOT/build/native/damage_watch
[[ -x $watch ]] || { fail "the flash limit: damage_watch is built"; exit 0; }
read -r W H < <(xdotool getdisplaygeometry)
dir=$(mktemp -d /tmp/vistrel-flash-limit.XXXXXX)
trap 'rm -rf "$dir"' EXIT
PYTHONPATH="$ROOT/tests/common" PYTHONDONTWRITEBYTECODE=1 python3 - "$dir" "$W" "$H" <<'PY'
import sys
from solid_bmp import solid_bmp
d, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
solid_bmp(d + "/white.bmp", w, h, (255, 255, 255))
solid_bmp(d + "/red.bmp", w, h, (255, 0, 0))
solid_bmp(d + "/small.bmp", 40, 30, (255, 255, 255))
PY

# FLASH_LIMIT_PROGRAM runs another build the same way (an earlier one, for its figures).
SECONDS_WATCHED=${FLASH_LIMIT_SECONDS:-4}
# A message box over the main window: two windows titled as the program.
box_shown() { (($(xdotool search --onlyvisible --name '^Vistrel$' 2>/dev/null | wc -l) >= 2)); }

# The frames' onsets and times on the screen, from the watcher's stamps: prints
# "FRAMES MOST_IN_A_SECOND ONSET_MEDIAN_MS SEEN_MEDIAN_MS".
figures() {
    PYTHONPATH="$ROOT/bench/x11" PYTHONDONTWRITEBYTECODE=1 python3 - "$1" <<'PY'
import statistics, sys
from damage_stamps import watched
pairs = watched(sys.argv[1])
starts = [u for u, _ in pairs]
# The most onsets that lie within any one second: a window of a second from each onset.
most = max((sum(1 for t in starts[i:] if t - s < 1000) for i, s in enumerate(starts)), default=0)
gaps = [b - a for a, b in zip(starts, starts[1:])]
print(len(pairs), most, "%.1f" % (statistics.median(gaps) if gaps else 0),
      "%.1f" % (statistics.median([d - u for u, d in pairs]) if pairs else 0))
PY
}

# One case: $1 the picture, $2 its colour, $3 the method (0 screen, 1 window), $4 the limit
# (1 on, 0 off), $5 the watched area "X Y W H", $6 the picture's cell (1 the top left, 5 the
# middle). Prints the figures.
run_case() {
    settings_clear_warned
    settings_put ConnectType REG_DWORD 0
    settings_put PictPath REG_SZ "$(winepath -w "$dir/$1" 2>/dev/null)"
    settings_put Interval REG_DWORD 300
    settings_put Long REG_DWORD 17
    settings_put FrameMethod REG_DWORD "$3"
    settings_put FlashLimit REG_DWORD "$4"
    settings_put PictPos REG_DWORD "${6:-5}"
    settings_put PictSize REG_DWORD 1  # at its own size
    "$WINESERVER" -w
    read -r ax ay aw ah <<<"$5"
    "$watch" "$ax" "$ay" "$aw" "$ah" "$2" $((SECONDS_WATCHED + 8)) 0 >"$dir/case.watch" 2>"$dir/case.err" &
    local wpid=$! prog
    for _ in $(seq 50); do grep -q ready "$dir/case.err" && break; sleep 0.1; done
    $WINE64 "${FLASH_LIMIT_PROGRAM:-$ROOT/build/x86_64/vistrel.exe}" /start >/dev/null 2>&1 &
    prog=$!
    # With the limit off, Start warns first: confirmed with OK.
    if [[ $4 == 0 ]] && wait_until 20 box_shown; then
        sleep 0.3
        xdotool key shift+Tab space
    fi
    # From the first frame on, for the seconds watched.
    wait_until 10 grep -q up "$dir/case.watch"
    sleep "$SECONDS_WATCHED"
    kill "$wpid" 2>/dev/null
    wait "$wpid" 2>/dev/null
    "$WINESERVER" -k >/dev/null 2>&1
    wait "$prog" 2>/dev/null
    "$WINESERVER" -w
    figures "$dir/case.watch"
}

# Watched where the main window, in the middle, is not: the black screen above it.
above="$((W / 2 - 8)) 100 16 16"
method_name=(screen window)
# At three a second, the seconds watched less one for the first second's start.
least=$((3 * (SECONDS_WATCHED - 1)))
for method in 0 1; do
    m=${method_name[$method]}
    for picture in white red; do
        colour=$([[ $picture == white ]] && echo ffffff || echo ff0000)
        read -r n most onset seen < <(run_case "$picture.bmp" "$colour" "$method" 1 "$above")
        echo "INFO $m, $picture over the whole screen, limit on: $n frames in ${SECONDS_WATCHED} s, at most $most in any second, onsets $onset ms apart (median), seen $seen ms (median)"
        check "$m: a $picture picture over the whole screen comes at most three times in any second" test "${most:-9}" -le 3
        check "$m: the $picture frames keep coming, three a second ($n, at least $least)" test "${n:-0}" -ge "$least"
    done
    read -r n most onset seen < <(run_case white.bmp ffffff "$method" 0 "$above")
    echo "INFO $m, white over the whole screen, limit off: $n frames in ${SECONDS_WATCHED} s, at most $most in any second, onsets $onset ms apart (median), seen $seen ms (median)"
    check "$m: with the limit off the frames keep the interval (4 in a second)" test "${most:-0}" -ge 4
    read -r n most onset seen < <(run_case small.bmp ffffff "$method" 1 "15 10 10 10" 1)
    echo "INFO $m, a 40 x 30 picture, limit on: $n frames in ${SECONDS_WATCHED} s, at most $most in any second, onsets $onset ms apart (median), seen $seen ms (median)"
    check "$m: a 40 x 30 picture keeps the interval (4 in a second)" test "${most:-0}" -ge 4
done

#!/usr/bin/env bash
# A frame and its mask seen from outside the program: for each case the program flashes a text
# of about 200 x 60 on a red background (Interval 300) followed by a blue picture as its mask,
# on a fresh screen, and damage_watch stamps the red's and the blue's coming and going in the
# middle of the frame. Prints mask_table.py's table; with --check, fails when a frame came
# without its mask or the screen showed between them (the times are reported, never judged).
#
#   mask_timing.sh [--check] PROGRAM.exe FRAMES CASE...
#
# Each CASE is METHOD:FRAME_MS:MASK_MS:BEFORE (0 screen copy, 1 frame window; BEFORE 0 or 1), or
# interval:LOW:HIGH:FRAMES for a varying interval's onsets (no mask). Needs DISPLAY and WINEPREFIX
# set up by the caller, and build/native/damage_watch built.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/scripts/wine-env.sh"
check=()
[[ ${1:-} == --check ]] && { check=(--check); shift; }
exe=$1
frames=$2
shift 2
watch=$ROOT/build/native/damage_watch
out=$(mktemp -d /tmp/vistrel-mask-timing.XXXXXX)
trap 'rm -rf "$out"' EXIT
key='HKCU\Software\Lumovant\Vistrel'
reg() { $WINE64 reg add "$key" /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1; }
source "$ROOT/bench/x11/timing_frame.bash"
read -r W H < <(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
PYTHONPATH="$ROOT/tests/common" PYTHONDONTWRITEBYTECODE=1 python3 -c \
    "from solid_bmp import solid_bmp; solid_bmp('$out/blue.bmp', 64, 32, (0, 0, 255))"
mask_picture=$(winepath -w "$out/blue.bmp" 2>/dev/null)

# One run of the program: $1 the watch file, $2 the colours, $3 the frames to wait for, then the
# settings as NAME=VALUE (DWORDs).
run() {
    local file=$1 colours=$2 count=$3 setting
    shift 3
    $WINE64 reg delete "$key" /f >/dev/null 2>&1
    timing_frame
    reg MaskPath REG_SZ "$mask_picture"
    for setting in "$@"; do reg "${setting%%=*}" REG_DWORD "${setting#*=}"; done
    "$WINESERVER" -w
    # The middle of the screen, inside the text's red box whatever the glyphs.
    "$watch" $((W / 2 - 30)) $((H / 2 - 12)) 60 24 "$colours" $((count + 20)) "$count" >"$file" 2>"$file.err" &
    local wpid=$! ppid
    for _ in $(seq 50); do grep -q ready "$file.err" 2>/dev/null && break; sleep 0.1; done
    $WINE64 "$exe" /start >/dev/null 2>&1 &
    ppid=$!
    wait "$wpid"
    "$WINESERVER" -k >/dev/null 2>&1
    wait "$ppid" 2>/dev/null
    "$WINESERVER" -w
}

status=0
masked=0
for c in "$@"; do
    IFS=: read -r a b d e <<<"$c"
    if [[ $a == interval ]]; then
        run "$out/interval.watch" ff0000 "$e" Long=5 "IntervalMax=$d" "Interval=$b"
        PYTHONPATH="$ROOT/bench/x11" python3 "$ROOT/bench/x11/mask_table.py" interval "$out/interval.watch" "$b" "$d" \
            4 "${check[@]}" || status=1
    else
        # The watcher counts masks: two a frame with one before it too.
        run "$out/m$a-h$b-k$d-b$e.watch" ff0000,0000ff $((frames * (1 + e))) "FrameMethod=$a" "Long=$b" MaskKind=2 \
            "MaskLong=$d" "MaskBefore=$e"
        masked=1
    fi
done
if ((masked)); then
    PYTHONPATH="$ROOT/bench/x11" python3 "$ROOT/bench/x11/mask_table.py" masks "$out" "${check[@]}" || status=1
fi
exit $status

#!/usr/bin/env bash
# Folders of phone photos flashed as a user would: for each folder given, the program flashes it
# (Interval 300, Long 17, fitted in the middle cell) on a fresh screen for SECONDS; damage_watch
# stamps when each picture appears (its middle block's colour), answer_time sends the main
# window an empty message every 10 ms (from 3 s after its window shows, once the program has
# started), and the peak resident memory of the program's process is read at the end. Prints one
# line per folder. Nothing passes or fails on a time.
#
#   folder_timing.sh PROGRAM.exe SECONDS FOLDER...
#
# Each FOLDER holds JPEGs made by make_photo.py; its colour file "colour" names the block's
# colour as the decoder gives it (RRGGBB). Needs DISPLAY and WINEPREFIX set up by the caller,
# and build/native/damage_watch and build/x86_64/answer_time.exe built.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/scripts/wine-env.sh"
exe=$1
seconds=$2
shift 2
watch=$ROOT/build/native/damage_watch
out=$(mktemp -d /tmp/vistrel-folders.XXXXXX)
key='HKCU\Software\Lumovant\Vistrel'
reg() { $WINE64 reg add "$key" /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1; }
size=$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
read -r W H <<<"$size"
for folder in "$@"; do
    name=$(basename "$folder")
    $WINE64 reg delete "$key" /f >/dev/null 2>&1
    reg ConnectType REG_DWORD 0
    reg IsPictFolder REG_DWORD 1
    reg PictFolderPath REG_SZ "$(winepath -w "$folder" 2>/dev/null)\\"
    reg Interval REG_DWORD 300
    reg Long REG_DWORD 17
    reg FlashWarningSeen REG_DWORD 1  # /start flashes at once
    "$WINESERVER" -w
    "$watch" $((W / 2 - 30)) $((H / 2 - 12)) 60 24 "$(cat "$folder/colour")" "$((seconds + 15))" >"$out/$name.watch" 2>"$out/$name.err" &
    wpid=$!
    for _ in $(seq 50); do grep -q ready "$out/$name.err" && break; sleep 0.1; done
    $WINE64 "$exe" /start "/timinglog=$(winepath -w "$out/$name.csv" 2>/dev/null)" >/dev/null 2>&1 &
    ppid=$!
    $WINE64 "$ROOT/build/x86_64/answer_time.exe" "$seconds" 3 >"$out/$name.answer" 2>&1
    # The program's process as Linux sees it (the one of this Wine prefix): its peak resident memory.
    peak=0
    for pid in $(pgrep -x "$(basename "$exe" | cut -c1-15)"); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" &&
            peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    done
    kill "$wpid" 2>/dev/null
    wait "$wpid" 2>/dev/null
    "$WINESERVER" -k >/dev/null 2>&1
    wait "$ppid" 2>/dev/null
    "$WINESERVER" -w
    [[ -n ${FOLDER_TIMING_KEEP:-} ]] && cp "$out/$name".* "$FOLDER_TIMING_KEEP/"
    python3 - "$name" "$out/$name.watch" "$out/$name.answer" "${peak:-0}" <<'PY'
import statistics, sys
name, watch, answer, peak = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
ups = [int(l.split()[1]) for l in open(watch) if l.startswith("up ")]
gaps = [(b - a) / 1000 for a, b in zip(ups[2:], ups[3:])]  # the first frames wait for the start-up
ans = open(answer).read().split()
a = dict(zip(ans[1::2], ans[2::2])) if ans and ans[0] == "answer_ms" else {}
if gaps:
    print("%-8s onsets %4d  onset to onset median %7.1f  max %7.1f ms  answer median %s  p99 %s  max %s ms (at %s s)  peak %d MB"
          % (name, len(ups), statistics.median(gaps), max(gaps), a.get("median", "?"), a.get("p99", "?"),
             a.get("max", "?"), a.get("at_s", "?"), peak // 1024))
else:
    print("%-8s no frames seen; answer max %s ms  peak %d MB" % (name, a.get("max", "?"), peak // 1024))
PY
done
rm -rf "$out"

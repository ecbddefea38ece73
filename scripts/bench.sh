#!/usr/bin/env bash
# Prints the speed figures: the portable search natively, then a frame tick under Wine at
# 1280 x 1024, 1920 x 1080 and 3840 x 2160, then a frame's CPU beside the same frame alone, then
# the start-up against a bare one-window program
# and against the floor the start-up rules set, then the frame's time on the screen as an X
# DAMAGE watcher sees it from outside, beside the program's own timing log, then folders of phone
# photos flashed as seen from outside. Every Wine run has a fresh prefix, so each starts from no
# stored settings. Nothing here passes or fails on a time.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
bash scripts/build.sh native >/dev/null && build/native/vistrel_bench
# A 24-megapixel photograph-like JPEG, made once.
photo=build/bench-24mp.jpg
if [[ ! -s $photo ]]; then
    python3 -c "
import sys
w, h = 6000, 4000
sys.stdout.buffer.write(b'P6 %d %d 255\\n' % (w, h))
row = bytearray()
for x in range(w):
    row += bytes(((x * 7) & 255, (x // 24) & 255, (255 - x // 24) & 255))
for y in range(h):
    sys.stdout.buffer.write(row[(y % 97) * 3:] + row[:(y % 97) * 3])
" | cjpeg -quality 90 > "$photo"
fi
build/native/jpeg_bench "$photo"
build/native/scale_bench build
bash scripts/build.sh x86_64 >/dev/null || exit 1
source scripts/wine-env.sh
export WINEPREFIX=""
cleanup() { stop_wine; stop_xvfb; [[ -n $WINEPREFIX ]] && rm -rf "$WINEPREFIX"; WINEPREFIX=""; }
trap cleanup EXIT
# A fresh Wine prefix (no stored settings) on a fresh screen of size $1.
fresh_wine() {
    WINEPREFIX=$(mktemp -d /tmp/vistrel-bench.XXXXXX)
    start_xvfb "$1" || exit 1
    init_prefix
}
for size in 1280x1024x24 1920x1080x24 3840x2160x24; do
    fresh_wine "$size"
    set_managed vistrel_tickbench.exe N
    timeout 300 $WINE64 build/x86_64/vistrel_tickbench.exe
    timeout 300 $WINE64 build/x86_64/picture_bench.exe "$(winepath -w "$photo" 2>/dev/null || echo "$photo")"
    cleanup
done
# A frame's CPU: the program flashing beside the same frame alone, both methods, 100 frames a
# run in 5 rounds, each thread's CPU and wake-ups and the Wine and X servers' CPU read from outside.
fresh_wine 1280x1024x24
set_managed vistrel_framecpu.exe N
timeout 1800 python3 bench/win/frame_cpu.py $WINE64 -- build/x86_64/vistrel_framecpu.exe 100 5 watched
cleanup
# Start-up: the program's first start, the bare window and the floor under the start-up rules,
# 10 each, interleaved; each is ended as soon as its window shows, so none saves anything.
fresh_wine 1280x1024x24
for exe in bare_window floor_window vistrel; do set_managed $exe.exe N; done
timeout 600 $WINE64 build/x86_64/startup_bench.exe 10 "$(winepath -w build/x86_64/bare_window.exe)" \
    "$(winepath -w build/x86_64/floor_window.exe)" "$(winepath -w build/x86_64/vistrel.exe)"
cleanup
# The frame's time on the screen: both methods, holds of 1 to 250 ms, 33 frames each. The
# machine's load goes with the figures.
fresh_wine 1280x1024x24
set_managed vistrel.exe N
echo "load before: $(uptime)"
timeout 1200 bash bench/x11/timing.sh build/x86_64/vistrel.exe 33
echo "load after: $(uptime)"
cleanup
# A frame and its mask seen from outside: frames of 1, 5, 17 and 50 ms, masks of 17, 50 and 100
# ms, both methods, 33 frames each, and the mask before the frame too; then the onsets of a
# varying interval (300 to 700 ms, 120 frames) by a chi-squared over four bins.
fresh_wine 1280x1024x24
set_managed vistrel.exe N
mask_cases=()
for method in 0 1; do
    for hold in 1 5 17 50; do
        for mask in 17 50 100; do mask_cases+=("$method:$hold:$mask:0"); done
    done
    mask_cases+=("$method:17:50:1")
done
echo "load before: $(uptime)"
timeout 1800 bash bench/x11/mask_timing.sh build/x86_64/vistrel.exe 33 "${mask_cases[@]}" interval:300:700:120
echo "load after: $(uptime)"
cleanup
# Folders of phone photos: four portrait JPEGs of 0.5, 12, 24 and 48 megapixels each, made once.
# Their decode at full size and at the size drawn fitted, then each folder flashed (Interval 300,
# Long 17) as seen from outside, with the main window's answer time and the program's peak
# memory. VISTREL_BENCH_BEFORE names another vistrel.exe (an earlier build) to run the same way
# first.
photos=build/bench-photos
folders=()
for photo in 0.5mp:612x816 12mp:3000x4000 24mp:4000x6000 48mp:6000x8000; do
    name=${photo%%:*} size=${photo#*:}
    folder=$photos/$name
    if [[ ! -s $folder/colour ]]; then
        mkdir -p "$folder"
        python3 bench/x11/make_photo.py "${size%x*}" "${size#*x}" | cjpeg -quality 90 >"$folder/p1.jpg"
        for i in 2 3 4; do cp "$folder/p1.jpg" "$folder/p$i.jpg"; done
        # The middle block's colour as the decoder gives it, which the watcher looks for.
        djpeg -pnm "$folder/p1.jpg" | python3 -c "
import re, sys
data = sys.stdin.buffer.read()
head = re.match(rb'P6\s+(\d+)\s+(\d+)\s+\d+\s', data)
w, h = int(head[1]), int(head[2])
i = head.end() + ((h // 2) * w + w // 2) * 3
print('%02x%02x%02x' % tuple(data[i:i + 3]))" >"$folder/colour"
    fi
    folders+=("$folder")
done
fresh_wine 1280x1024x24
for folder in "${folders[@]}"; do
    timeout 600 $WINE64 build/x86_64/picture_bench.exe "$(winepath -w "$folder/p1.jpg" 2>/dev/null)" 5
done
cleanup
for exe in ${VISTREL_BENCH_BEFORE:-} build/x86_64/vistrel.exe; do
    fresh_wine 1280x1024x24
    set_managed vistrel.exe N
    echo "$exe; load before: $(uptime)"
    timeout 1800 bash bench/x11/folder_timing.sh "$exe" "${VISTREL_BENCH_SECONDS:-30}" "${folders[@]}"
    echo "load after: $(uptime)"
    cleanup
done

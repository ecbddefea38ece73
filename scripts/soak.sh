#!/usr/bin/env bash
# A long run of flashing, as a day of use in an hour: Interval 300, Long 1, frames on every
# monitor, alternating between pictures from a folder of good and corrupt pictures and lines from
# a text file that is rewritten while it runs. Samples the program's memory (from /proc of its
# Wine process), the system's GDI/USER/handle counters and the program's own live-handle counts,
# counts the frames on the screen and checks between frames that the screen outside the
# program's windows is unchanged. Message boxes the corrupt files raise are closed with OK, as
# a user would, and their texts kept.
#
#   scripts/soak.sh screen|window SECONDS [OUTPUT_FOLDER]
#
# screen: frames drawn on the screen and painted back; window: frames in windows of their own.
# Environment: SOAK_SAMPLE (seconds between samples, 20), SOAK_PHASE (seconds of each picture or
# text phase, 300),
# SOAK_BUILD=0 (use the built program as is),
# SOAK_MANAGED (Wine's Managed setting for every window, N).
# Ends with the summary (also in OUTPUT_FOLDER/summary.txt); exits 1 when memory or handles grow
# (the least-squares line after the warm-up rises by more than 2 MB, or 1.5 handles, over the
# run) or a mark is left on the screen. The warm-up is the first two picture/text cycles when at
# least two more follow (the heap reaches its high-water mark only once the largest pictures have
# been decoded beside the text's buffers), else the first tenth of the run.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
method=${1:?screen or window} seconds=${2:?seconds}
case $method in screen) method_value=0 ;; window) method_value=1 ;; *) echo "unknown method: $method" >&2; exit 2 ;; esac
OUT=${3:-$ROOT/build/soak/$method-$(date +%Y%m%d-%H%M%S)}
SAMPLE=${SOAK_SAMPLE:-20}
PHASE=${SOAK_PHASE:-300}
mkdir -p "$OUT"
cd "$ROOT"

if [[ ${SOAK_BUILD:-1} != 0 ]]; then
    bash scripts/build.sh x86_64 >"$OUT/build.log" 2>&1 || { echo "the build failed (see $OUT/build.log)"; exit 1; }
fi
mkdir -p build/soak
gcc -O2 -o build/soak/screen_watch tests/soak/screen_watch.c -lX11 -lXdamage || exit 1
# Copies: a build during the run must not change the program under it.
mkdir -p "$OUT/bin"
cp build/x86_64/vistrel.exe build/x86_64/vistrel_probe.exe build/x86_64/vistrel_post.exe "$OUT/bin/" || exit 1
PROGRAM=$OUT/bin/vistrel.exe
PROBE=$OUT/bin/vistrel_probe.exe
POST=$OUT/bin/vistrel_post.exe

source scripts/wine-env.sh
export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/vistrel-soak.XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    stop_wine
    stop_xvfb
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
start_xvfb || exit 1
init_prefix
# No window manager on this X server: Wine is told to manage no window itself. Otherwise it takes
# a frame window that covers the whole screen for a managed one, and with no manager to take it
# away the last picture stays on the X screen after the program has hidden its window.
set_managed "" "${SOAK_MANAGED:-N}"

# The folder: pictures that load, and files and names that must only give their messages.
DATA=$WINEPREFIX/drive_c/soak
PICS=$DATA/pics
mkdir -p "$PICS"
PYTHONPATH="$ROOT/tests/common" PYTHONDONTWRITEBYTECODE=1 python3 - "$PICS" <<'PY'
import os, struct, sys
from solid_bmp import solid_bmp
d = sys.argv[1]
solid_bmp(os.path.join(d, "a_red.bmp"), 320, 240, (255, 0, 0))
solid_bmp(os.path.join(d, "b_blue_wide.bmp"), 1600, 200, (0, 0, 255))
# Headers that promise far more than the file holds.
huge = struct.pack("<2sIHHI", b"BM", 70, 0, 0, 54) + struct.pack("<IiiHHIIiiII", 40, 65535, 65535, 1, 24, 0, 0, 0, 0, 0, 0)
open(os.path.join(d, "c_huge_header.bmp"), "wb").write(huge + b"\0" * 16)
open(os.path.join(d, "d_not_a_bitmap.bmp"), "wb").write(b"BM" + os.urandom(200))
open(os.path.join(d, "e_empty.bmp"), "wb").write(b"")
open(os.path.join(d, "f_noise.jpg"), "wb").write(os.urandom(4096))
open(os.path.join(d, "notes.txt"), "w").write("not a picture\n")
PY
convert -size 800x600 gradient:green-yellow -quality 90 "$PICS/g_green.jpg"
convert -size 2000x1500 plasma:fractal -seed 7 -interlace JPEG -quality 80 "$PICS/h_large_progressive.jpg"
convert -size 300x300 gradient:white-black -colorspace Gray "$PICS/i_grey.jpg"
head -c 3000 "$PICS/h_large_progressive.jpg" >"$PICS/j_truncated.jpg"
# A 60000 x 60000 frame header over a small picture's data.
python3 - "$PICS/g_green.jpg" "$PICS/k_huge_header.jpg" <<'PY'
import sys
b = bytearray(open(sys.argv[1], "rb").read())
i = b.find(b"\xff\xc0")
b[i + 5:i + 9] = (60000).to_bytes(2, "big") * 2
open(sys.argv[2], "wb").write(b)
PY
mkdir -p "$PICS/x.jpg"

# The text file: rewritten in place every few seconds with another kind of content.
TEXT=$DATA/lines.txt
text_variant() {
    case $(($1 % 6)) in
    0) printf 'first line\r\nsecond line\r\nthird line\r\n' ;;
    1) printf 'only LF\nbetween\nthese lines' ;;
    2) head -c 10000 /dev/zero | tr '\0' 'W'; printf '\r\nafter the long line\r\n' ;;
    3) printf '\xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0\r\nNUL\0inside\r\nCtrl+Z\x1aafter\r\nlast\r\n' ;;
    4) printf 'one\r\n' ;;
    5) for i in $(seq 400); do printf 'line %d of many\r\n' "$i"; done ;;
    esac
}
text_variant 0 >"$TEXT"

key='HKCU\Software\Lumovant\Vistrel'
reg_dword() { $WINE64 reg add "$key" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1; }
reg_sz() { $WINE64 reg add "$key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1; }
reg_dword ConnectType 0
reg_dword Interval 300
reg_dword Long 1
reg_dword IsPictFolder 1
reg_sz PictFolderPath 'C:\soak\pics\'
reg_dword IsTextFile 1
reg_sz TextFileName 'C:\soak\lines.txt'
reg_dword IsTextBackGround 1
reg_dword FrameMethod "$method_value"
reg_dword AllMonitors 1
reg_dword FlashWarningSeen 1  # /start flashes at once
"$WINESERVER" -w

build/soak/screen_watch "$((seconds + 30))" 1000 >"$OUT/watch.txt" 2>&1 &
pids+=($!)
sleep 1
$WINE64 "$PROGRAM" /start >"$OUT/program.log" 2>&1 &
pids+=($!)

# The program's Linux process: the Wine process of this prefix running the program.
program_pid=""
for _ in $(seq 100); do
    for p in $(pgrep -f 'vistrel\.exe' 2>/dev/null); do
        if tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" &&
            ! tr '\0' ' ' <"/proc/$p/cmdline" | grep -q 'wine64 .*vistrel'; then
            program_pid=$p
        fi
    done
    [[ -n $program_pid ]] && $WINE64 "$PROBE" counts >/dev/null 2>&1 && break
    sleep 0.3
done
[[ -n $program_pid ]] || { echo "the program did not start"; exit 1; }

(
    i=1
    while :; do
        sleep 3
        text_variant "$i" >"$TEXT"
        i=$((i + 1))
    done
) &
pids+=($!)

probe() { timeout 60 $WINE64 "$PROBE" "$@" 2>/dev/null | tr -d '\r'; }
mem() { awk -v k="$1" '$1 == k":" {print $2}' "/proc/$program_pid/status" 2>/dev/null; }

printf 't\tphase\trss_kb\tanon_kb\tvsz_kb\tfds\tgdi\tuser\tkernel\town_gdi\town_kernel\town_user\town_shell\tboxes\n' >"$OUT/samples.tsv"
: >"$OUT/boxes.txt"
start=$(date +%s)
phase=picture
phase_len=$((PHASE < seconds ? PHASE : seconds))
next_switch=$((start + phase_len))
boxes=0
while :; do
    now=$(date +%s)
    t=$((now - start))
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended at t=$t" | tee -a "$OUT/boxes.txt"; break; }
    closed=$(probe dismiss)
    if [[ -n $closed ]]; then
        printf '%s\n' "$closed" | sed "s/^/t=$t /" >>"$OUT/boxes.txt"
        boxes=$((boxes + $(grep -c '^box:' <<<"$closed")))
    fi
    if ((now >= next_switch && t < seconds - 5)); then
        [[ $phase == picture ]] && phase=text || phase=picture
        probe click startstop >/dev/null
        sleep 0.5
        probe dismiss >>"$OUT/boxes.txt"
        probe click "$phase" >/dev/null
        probe click startstop >/dev/null
        next_switch=$((next_switch + phase_len))
    fi
    counts=$(probe counts)
    get() { sed -n "s/.*\\b$1=\\(-\\?[0-9]*\\).*/\\1/p" <<<"$counts"; }
    fds=$(ls "/proc/$program_pid/fd" 2>/dev/null | wc -l)
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$t" "$phase" "$(mem VmRSS)" \
        "$(mem RssAnon)" "$(mem VmSize)" "$fds" "$(get gdi)" "$(get user)" "$(get kernel)" \
        "$(get own_gdi)" "$(get own_kernel)" "$(get own_user)" "$(get own_shell)" "$boxes" >>"$OUT/samples.tsv"
    ((t >= seconds)) && break
    sleep $((SAMPLE - ($(date +%s) - now) > 1 ? SAMPLE - ($(date +%s) - now) : 1))
done

# Flashing off and the program closed as a user would.
probe click startstop >/dev/null
timeout 30 $WINE64 "$POST" 0x0010 0 0 >/dev/null 2>&1
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.2; done
kill "${pids[0]}" 2>/dev/null  # the screen watch prints its summary at its end or here
sleep 1
wait "${pids[0]}" 2>/dev/null

python3 - "$OUT" "$method" "$phase_len" <<'PY' | tee "$OUT/summary.txt"
import csv, re, statistics, sys
out, method, phase_len = sys.argv[1], sys.argv[2], float(sys.argv[3])
rows = list(csv.DictReader(open(out + "/samples.tsv"), delimiter="\t"))
def num(v):
    try: return float(v)
    except (TypeError, ValueError): return None
def slope(pts):  # least squares, per hour, with a level of its own for each kind of phase
    if len(pts) < 3: return float("nan")
    sxy = sxx = 0.0
    for kind in {p[2] for p in pts}:
        g = [p for p in pts if p[2] == kind]
        mx = sum(p[0] for p in g) / len(g); my = sum(p[1] for p in g) / len(g)
        sxx += sum((p[0] - mx) ** 2 for p in g)
        sxy += sum((p[0] - mx) * (p[1] - my) for p in g)
    return sxy / sxx * 3600 if sxx else float("nan")
watch = open(out + "/watch.txt").read()
m = re.findall(r"summary seconds=(\d+) frames=(\d+) checks=(\d+) differing=(\d+) marks=(\d+)", watch)
frames, checks, differing, marks = (int(x) for x in m[-1][1:]) if m else (0, 0, 0, -1)
t_end = num(rows[-1]["t"]) if rows else 0
print(f"soak {method}: {t_end:.0f} s, {len(rows)} samples, frames on the screen {frames}, "
      f"message boxes closed {rows[-1]['boxes'] if rows else 0}")
grew = False
# Warm-up: two whole picture/text cycles where at least two more follow, so the slope is read
# over whole cycles after the heap has reached its high-water mark; else the first tenth.
cycle = 2 * phase_len
whole = int(t_end // cycle)
warm = 2 * cycle if whole >= 4 else min(300, t_end / 10)
t_last = whole * cycle if whole >= 4 else t_end
# Each phase's level (median anonymous memory) shows a step that repeats from a leak that climbs.
levels, cur = [], None
for r in rows:
    a = num(r["anon_kb"])
    if a is None: continue
    if cur is None or cur[0] != r["phase"]:
        cur = (r["phase"], []); levels.append(cur)
    cur[1].append(a)
print("  anonymous memory by phase (median MB): " +
      ", ".join(f"{p[0]} {statistics.median(p[1]) / 1024:.1f}" for p in levels))
print(f"  warm-up {warm:.0f} s; slopes after it read to {t_last:.0f} s")
for col, unit, limit in (("rss_kb", "kB", 2048), ("anon_kb", "kB", 2048), ("vsz_kb", "kB", 8192),
                         ("fds", "", 1.5), ("gdi", "", 1.5), ("user", "", 1.5), ("kernel", "", 1.5),
                         ("own_gdi", "", 1.5), ("own_kernel", "", 1.5), ("own_user", "", 1.5), ("own_shell", "", 1.5)):
    pts = [(num(r["t"]), num(r[col]), r["phase"]) for r in rows if num(r[col]) is not None]
    if not pts:
        print(f"  {col}: no samples")
        # The program's own counts come from the probe: none means it never reached the program.
        grew = grew or col.startswith("own_")
        continue
    after = [p for p in pts if warm <= p[0] <= t_last]
    s_all, s_after = slope(pts), slope(after)
    # Growth is the rise of the fitted line over the run after the warm-up, not first to last;
    # picture and text phases each keep their own level, so the step between them is no slope.
    rise = s_after * (t_last - warm) / 3600
    flag = rise == rise and rise > limit
    grew = grew or flag
    print(f"  {col:10s} start {pts[0][1]:>10.0f} end {pts[-1][1]:>10.0f} min {min(p[1] for p in pts):>10.0f} "
          f"max {max(p[1] for p in pts):>10.0f}  slope {s_all:>9.1f}{unit}/h, after warm-up {s_after:>9.1f}{unit}/h"
          + ("  GROWS" if flag else ""))
print(f"  screen check: {checks} checks between frames, {differing} saw a difference once, "
      f"{marks} marks left (a difference in three checks in a row)")
ok = not grew and marks == 0 and len(rows) >= 3
print("soak result:", "no growth, no mark" if ok else "FAILED")
sys.exit(0 if ok else 1)
PY

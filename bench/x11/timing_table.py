"""The timing table from damage_watch's stamps and the program's timing logs (timing.sh)."""
import csv
import os
import statistics
import sys

out, frames = sys.argv[1], int(sys.argv[2])


def pct(values, p):
    v = sorted(values)
    return v[min(len(v) - 1, max(0, int(round(p / 100 * (len(v) - 1)))))]


def watched(path):
    ups, downs = [], []
    for line in open(path):
        kind, t = line.split()
        (ups if kind == "up" else downs).append(int(t) / 1000)
    # A frame is an appearance and the disappearance after it.
    pairs, j = [], 0
    for u in ups:
        while j < len(downs) and downs[j] < u:
            j += 1
        if j < len(downs):
            pairs.append((u, downs[j]))
            j += 1
    return pairs


def logged(path):
    if not os.path.exists(path):
        return None
    with open(path, newline="") as f:
        return [(float(r["up_ms"]), float(r["down_ms"]), float(r["achieved_ms"])) for r in csv.DictReader(f)]


print("%-12s %5s %6s %8s %7s %7s %7s %9s %9s | %8s %9s %9s" % (
    "method", "asked", "seen", "median", "p90", "max", "error", "onset med", "onset max",
    "log med", "log-watch", "log frames"))
for method, name in ((0, "screen copy"), (1, "frame window")):
    for hold in (1, 5, 17, 50, 250):
        base = os.path.join(out, "m%d-h%d" % (method, hold))
        pairs = watched(base + ".watch")[:frames]
        if not pairs:
            print("%-12s %5d   none" % (name, hold))
            continue
        on = [d - u for u, d in pairs]
        onset = [b[0] - a[0] for a, b in zip(pairs, pairs[1:])]
        row = "%-12s %5d %3d/%-2d %8.2f %7.2f %7.2f %+7.2f %9.2f %9.2f" % (
            name, hold, len(pairs), frames, statistics.median(on), pct(on, 90), max(on),
            statistics.median(on) - hold, statistics.median(onset) if onset else 0, max(onset) if onset else 0)
        log = logged(base + ".csv")
        if log:
            # The log's frames in order against the watcher's: the same frames, one for one.
            n = min(len(log), len(pairs))
            diff = [abs(log[i][2] - on[i]) for i in range(n)]
            row += " | %8.2f %9.2f %6d" % (statistics.median(l[2] for l in log[:n]), max(diff), len(log))
        print(row)
print("on screen: from the frame's appearance to its removal as the watcher saw them (ms); error: the\n"
      "median against the asked hold; onset: from one frame's appearance to the next; log-watch: the\n"
      "largest difference of a frame's achieved time in the program's log from the watcher's")

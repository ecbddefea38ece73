"""The timing table from damage_watch's stamps and the program's timing logs (timing.sh)."""
import csv
import os
import statistics
import sys

from damage_stamps import watched

out, frames = sys.argv[1], int(sys.argv[2])


def pct(values, p):
    v = sorted(values)
    return v[min(len(v) - 1, max(0, int(round(p / 100 * (len(v) - 1)))))]


def logged(path):
    if not os.path.exists(path):
        return None
    with open(path, newline="") as f:
        return [(float(r["up_ms"]), float(r["down_ms"]), float(r["achieved_ms"])) for r in csv.DictReader(f)]


print("%-12s %5s %6s %8s %7s %7s %7s %9s %9s | %8s %9s %8s %6s %6s" % (
    "method", "asked", "seen", "median", "p90", "max", "error", "onset med", "onset max",
    "log med", "|log-w|", "paired", "p90", "max"))
for method, name in ((0, "screen copy"), (1, "frame window")):
    for hold in (1, 5, 17, 50, 250):
        base = os.path.join(out, "m%d-h%d" % (method, hold))
        if not os.path.exists(base + ".watch"):
            continue  # a case not asked for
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
            # The same frames in the log and in the watcher's stamps: the two clocks are put
            # together by the offset that pairs the most onsets, then each frame the watcher saw
            # is paired with the log's frame that came up within 5 ms of it.
            best = None
            for a in range(min(3, len(log))):
                for b in range(min(3, len(pairs))):
                    off = log[a][0] - pairs[b][0]
                    hits = sum(1 for u, _ in pairs if any(abs(l[0] - off - u) < 2 for l in log))
                    if best is None or hits > best[0]:
                        best = (hits, off)
            off = best[1]
            matched = []
            for (u, d), w in zip(pairs, on):
                near = [l for l in log if abs(l[0] - off - u) < 5]
                if near:
                    matched.append((near[0][2], w))
            diff = [abs(l - w) for l, w in matched]
            row += " | %8.2f %9.2f %5d/%-2d" % (statistics.median(l for l, _ in matched), statistics.median(diff),
                                                len(matched), len(pairs)) if matched else " | no frame matched"
            row += " %6.2f %6.2f" % (pct(diff, 90), max(diff)) if matched else ""
        print(row)
print("on screen: from the frame's appearance to its removal as the watcher saw them (ms); error: the\n"
      "median against the asked hold; onset: from one frame's appearance to the next; |log-w|: the\n"
      "median difference of a frame's achieved time in the program's log from the watcher's, over the\n"
      "frames paired by their onsets (paired), its 90th percentile and its largest")

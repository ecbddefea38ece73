"""A frame and its mask seen from outside (damage_watch with the frame's and the mask's colours):
how long each was on the screen against what was asked, and whether anything came between
them; and the spread of a varying interval's onsets.

    mask_table.py masks OUT     the table of OUT/m<method>-h<frame>-k<mask>-b<before>.watch
    mask_table.py interval FILE LOW HIGH [BINS]
                                the onsets' intervals of one watch in BINS bins between LOW and
                                HIGH ms, with their chi-squared and its bound

With --check, exits 1 when a frame had no mask, or something came between them (the screen
seen between frame and mask), or the intervals are not uniform by the bound; the times (and
how many intervals looked shorter than the lower bound) are reported, never judged."""
import glob
import os
import re
import statistics
import sys

from damage_stamps import watched

# Chi-squared exceeded by chance once in a thousand, by degrees of freedom.
CHI2_0999 = {1: 10.83, 2: 13.82, 3: 16.27, 4: 18.47, 5: 20.52, 6: 22.46, 7: 24.32, 8: 26.12, 9: 27.88}


def pct(values, p):
    v = sorted(values)
    return v[min(len(v) - 1, max(0, int(round(p / 100 * (len(v) - 1)))))]


def nearest(t, pairs, end):
    """The pair whose start (end=0) or end (end=1) is nearest to t."""
    return min(pairs, key=lambda p: abs(p[end] - t)) if pairs else None


def masks(out, check):
    ok = True
    print("%-12s %5s %5s %6s %6s | %8s %7s %7s | %8s %7s %7s | %6s %8s" % (
        "method", "frame", "mask", "before", "seen", "frame", "error", "p90|e|", "mask", "error", "p90|e|",
        "between", "max gap"))
    for path in sorted(glob.glob(os.path.join(out, "m*-h*-k*-b*.watch")),
                       key=lambda p: [int(n) for n in re.findall(r"\d+", os.path.basename(p))]):
        method, hold, mask, before = (int(n) for n in re.findall(r"\d+", os.path.basename(path)))
        frames = watched(path)
        shown = watched(path, "mask-")
        name = ("screen copy", "frame window")[method]
        if not frames:
            print("%-12s %5d %5d %6s   none" % (name, hold, mask, "yes" if before else "no"))
            ok = False
            continue
        frame_on, mask_on, gaps, missing = [], [], [], 0
        for u, d in frames:
            after = nearest(d, shown, 0)
            first = nearest(u, shown, 1) if before else None
            if after is None or abs(after[0] - d) > 5 or (before and (first is None or abs(first[1] - u) > 5)):
                missing += 1
                continue
            frame_on.append(d - u)
            mask_on.append(after[1] - after[0])
            gaps.append(after[0] - d)
            if before:
                mask_on.append(first[1] - first[0])
                gaps.append(u - first[1])
        if not frame_on:
            print("%-12s %5d %5d %6s %3d/%-2d no frame with its mask" % (name, hold, mask, "yes" if before else "no",
                                                                         0, len(frames)))
            ok = False
            continue
        between = sum(1 for g in gaps if g > 0)
        print("%-12s %5d %5d %6s %3d/%-2d | %8.2f %+7.2f %7.2f | %8.2f %+7.2f %7.2f | %6d %8.3f" % (
            name, hold, mask, "yes" if before else "no", len(frame_on), len(frames),
            statistics.median(frame_on), statistics.median(frame_on) - hold, pct([abs(v - hold) for v in frame_on], 90),
            statistics.median(mask_on), statistics.median(mask_on) - mask, pct([abs(v - mask) for v in mask_on], 90),
            between, max(gaps)))
        ok = ok and missing == 0 and between == 0
    print("frame, mask: median ms on the screen as the watcher saw them; error: the median against the\n"
          "asked; p90|e|: the 90th percentile of the error's size; between: the changes from frame to mask\n"
          "(or mask to frame) that the watcher saw as two, with the screen between; max gap: the longest")
    return ok


def interval(path, low, high, bins):
    ups = [u for u, _ in watched(path)]
    gaps = [b - a for a, b in zip(ups, ups[1:])]
    if len(gaps) < bins:
        print("interval %d-%d ms: %d intervals seen, too few" % (low, high, len(gaps)))
        return False
    counts = [0] * bins
    for g in gaps:
        counts[min(bins - 1, max(0, int((g - low) * bins / (high - low))))] += 1
    expected = len(gaps) / bins
    chi2 = sum((c - expected) ** 2 / expected for c in counts)
    bound = CHI2_0999[bins - 1]
    below = sum(1 for g in gaps if g < low - 2)
    print("interval %d-%d ms, %d onsets: shortest %.1f, longest %.1f ms; bins of %.0f ms: %s; chi-squared %.2f "
          "(%d degrees of freedom, bound %.2f at p = 0.001); %d below the interval" % (
              low, high, len(ups), min(gaps), max(gaps), (high - low) / bins, " ".join(map(str, counts)), chi2,
              bins - 1, bound, below))
    # Seen from outside an onset can come late by what the display lagged: the intervals' bounds
    # are reported, and only their spread is judged.
    return chi2 < bound


args = [a for a in sys.argv[1:] if a != "--check"]
check = "--check" in sys.argv
if args[0] == "masks":
    good = masks(args[1], check)
else:
    good = interval(args[1], int(args[2]), int(args[3]), int(args[4]) if len(args) > 4 else 4)
sys.exit(0 if good or not check else 1)

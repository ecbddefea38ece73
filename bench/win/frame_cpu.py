"""The frame's CPU seen from outside: runs vistrel_framecpu.exe under Wine and, at each of its
marks, reads the CPU time of each of its threads (nanoseconds, /proc/<pid>/task/*/schedstat),
their context switches (the wake-ups) and the CPU of the Wine server and the X server that serve
it. The program waits at each mark until the figures are read, so nothing it does between two
marks is missed or counted twice. Prints the program's own lines, then per run the medians over
the rounds with their spread. Asserts nothing.

    frame_cpu.py WINE_COMMAND... -- PROGRAM.exe [FRAMES] [ROUNDS]

Needs DISPLAY and WINEPREFIX set up by the caller.
"""
import collections
import os
import statistics
import subprocess
import sys
import time

split = sys.argv.index("--")
wine, program = sys.argv[1:split], sys.argv[split + 1:]
name = os.path.basename(program[0])


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return ""


def processes():
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            yield int(entry), read(f"/proc/{entry}/cmdline").split("\0")


def find_program(started):
    # The Wine command becomes the program's process, or starts it.
    for _ in range(200):
        for pid, cmd in processes():
            stat = read(f"/proc/{pid}/stat")
            parent = int(stat[stat.rfind(")") + 2:].split()[1]) if stat else 0
            if (pid == started or parent == started) and any(name in c for c in cmd):
                return pid
        time.sleep(0.05)
    sys.exit(f"{name} did not start")


def find_servers():
    prefix = os.environ["WINEPREFIX"]
    display = os.environ["DISPLAY"]
    wineserver = xserver = None
    for pid, cmd in processes():
        if cmd and os.path.basename(cmd[0]).startswith("wineserver"):
            env = read(f"/proc/{pid}/environ").split("\0")
            if f"WINEPREFIX={prefix}" in env:
                wineserver = pid
        if cmd and os.path.basename(cmd[0]) == "Xvfb" and display in cmd:
            xserver = pid
    return wineserver, xserver


Sample = collections.namedtuple("Sample", "threads wineserver xserver")


def thread_figures(pid):
    """{tid: (CPU ns, context switches)} of every thread of pid."""
    figures = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return figures
    for tid in tids:
        stat = read(f"/proc/{pid}/task/{tid}/schedstat").split()
        status = read(f"/proc/{pid}/task/{tid}/status")
        switches = sum(int(line.split()[1]) for line in status.splitlines() if "ctxt_switches" in line)
        if stat:
            figures[int(tid)] = (int(stat[0]), switches)
    return figures


def cpu_ns(pid):
    return sum(cpu for cpu, _ in thread_figures(pid).values()) if pid else 0


def sample(pid, wineserver, xserver):
    return Sample(thread_figures(pid), cpu_ns(wineserver), cpu_ns(xserver))


def between(a, b):
    """Per thread (CPU ns, switches) spent from sample a to sample b."""
    return {tid: (cpu - a.threads.get(tid, (0, 0))[0], sw - a.threads.get(tid, (0, 0))[1])
            for tid, (cpu, sw) in b.threads.items()}


proc = subprocess.Popen(wine + program, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
pid = find_program(proc.pid)
wineserver = xserver = None
runs = collections.OrderedDict()  # label -> list of per-frame figures, one per round
begun = {}
for line in proc.stdout:
    if not line.startswith("@"):
        sys.stdout.write(line)
        sys.stdout.flush()
        continue
    words = line.split()
    if wineserver is None:
        wineserver, xserver = find_servers()  # the Wine server starts with the program
    now = sample(pid, wineserver, xserver)
    if words[0] == "@begin":
        begun[words[1]] = now
    elif words[0] == "@end":
        label, count = words[1], int(words[2])
        start = begun.pop(label)
        spent = between(start, now)
        window = max(spent.items(), key=lambda kv: kv[1][0])[1] if spent else (0, 0)
        per = max(count, 1)
        runs.setdefault(label, []).append({
            "window thread": window[0] / 1e6 / per,
            "process": sum(c for c, _ in spent.values()) / 1e6 / per,
            "wake-ups": sum(s for _, s in spent.values()) / per,
            "Wine server": (now.wineserver - start.wineserver) / 1e6 / per,
            "X server": (now.xserver - start.xserver) / 1e6 / per,
        })
    proc.stdin.write("go\n")
    proc.stdin.flush()
proc.wait()

columns = ["window thread", "process", "wake-ups", "Wine server", "X server"]
print()
print("Seen from outside, per frame (per call for the parts): CPU ms and wake-ups; the median of the")
print("rounds, and in brackets the lowest and highest")
print(f"{'run':44} " + " ".join(f"{c:>20}" for c in columns))
for label, rounds in runs.items():
    cells = []
    for c in columns:
        values = [r[c] for r in rounds]
        digits = 1 if c == "wake-ups" else 3
        cell = f"{statistics.median(values):.{digits}f}"
        if len(values) > 1:
            cell += f" ({min(values):.{digits}f}-{max(values):.{digits}f})"
        cells.append(f"{cell:>20}")
    print(f"{label:44} " + " ".join(cells))
sys.exit(proc.returncode)

"""The frames in damage_watch's stamps: its "up" and "down" lines (microseconds) paired."""


def watched(path):
    """The frames as (up, down) in milliseconds: an appearance and the disappearance after it."""
    ups, downs = [], []
    for line in open(path):
        kind, t = line.split()
        (ups if kind == "up" else downs).append(int(t) / 1000)
    pairs, j = [], 0
    for u in ups:
        while j < len(downs) and downs[j] < u:
            j += 1
        if j < len(downs):
            pairs.append((u, downs[j]))
            j += 1
    return pairs

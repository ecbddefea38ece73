"""The frames in damage_watch's stamps: its "up" and "down" lines (microseconds) paired."""


def watched(path, prefix=""):
    """The frames as (up, down) in milliseconds: an appearance and the disappearance after it;
    with prefix "mask-", the masks'."""
    ups, downs = [], []
    for line in open(path):
        kind, t = line.split()
        if kind == prefix + "up":
            ups.append(int(t) / 1000)
        elif kind == prefix + "down":
            downs.append(int(t) / 1000)
    pairs, j = [], 0
    for u in ups:
        while j < len(downs) and downs[j] < u:
            j += 1
        if j < len(downs):
            pairs.append((u, downs[j]))
            j += 1
    return pairs

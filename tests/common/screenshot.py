"""A screenshot's pixels for the end-to-end scripts: its size and its RGB bytes, row by row."""
import subprocess


class Shot:
    def __init__(self, path):
        size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True).stdout
        self.w, self.h = map(int, size.split())
        self.raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True).stdout

    def rgb(self, x, y):
        """The pixel at (x, y) as three bytes."""
        i = (y * self.w + x) * 3
        return self.raw[i:i + 3]

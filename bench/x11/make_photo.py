"""Writes a photograph-like picture as a binary PPM on standard output, for the folder benchmark:
fine detail in both directions everywhere (so the decoder works as on a photo), and in its middle
a block of one colour, aligned to the JPEG's blocks, that the screen watcher looks for.

    make_photo.py WIDTH HEIGHT | cjpeg -quality 90 > photo.jpg
"""
import sys

w, h = int(sys.argv[1]), int(sys.argv[2])
out = sys.stdout.buffer
out.write(b"P6 %d %d 255\n" % (w, h))
row = bytearray()
for x in range(w):
    row += bytes(((x * 7) & 255, (x // 24) & 255, (255 - x // 24) & 255))
block = bytes((200, 30, 40)) * (w * 3 // 10 // 16 * 16)
left = (w - len(block) // 3) // 2 // 16 * 16
top = (h * 7 // 20) // 16 * 16
bottom = top + (h * 3 // 10) // 16 * 16
for y in range(h):
    shift = (y % 97) * 3
    line = row[shift:] + row[:shift]
    if top <= y < bottom:
        line[left * 3:left * 3 + len(block)] = block
    out.write(line)

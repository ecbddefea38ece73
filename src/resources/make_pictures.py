#!/usr/bin/env python3
"""Draws Vistrel's small pictures and writes them next to this script.

Everything here is plain pixel work with the standard library, so running
it twice gives byte-identical files.

Outputs:
  glyph_open.bmp, glyph_font.bmp, glyph_position.bmp, glyph_settings.bmp
      16 x 16 toolbar button glyphs; grey 808080 is the see-through colour.
  halign0..3.bmp, valign0..2.bmp
      16 x 16 pictures for the two alignment drop-down lists; white is the
      see-through colour.
  cell1..9.bmp
      20 x 20 pictures for the picture-position grid, numbered row by row
      from the top left; white is the see-through colour.
  vistrel.ico
      program icon, 16, 20, 24, 32, 40, 48, 64 and 80 pixel images (100 %
      to 250 % display scaling), 32-bit with alpha.
  vistrel_flashing.ico
      the same icon with its screen lit, shown in the notification area
      while frames are being shown.
  vistrel_paused.ico
      the same icon greyed, in the notification area while a pause holds
      the frames back.

Usage: python3 make_pictures.py [output-directory]
"""

import math
import os
import struct
import sys

# ---------------------------------------------------------------------------
# 16-colour bitmaps
# ---------------------------------------------------------------------------

# The standard 16-colour palette, in the order Windows lists it.
PALETTE = [
    (0x00, 0x00, 0x00),  # 0  black
    (0x80, 0x00, 0x00),  # 1  maroon
    (0x00, 0x80, 0x00),  # 2  green
    (0x80, 0x80, 0x00),  # 3  olive
    (0x00, 0x00, 0x80),  # 4  navy
    (0x80, 0x00, 0x80),  # 5  purple
    (0x00, 0x80, 0x80),  # 6  teal
    (0xC0, 0xC0, 0xC0),  # 7  silver
    (0x80, 0x80, 0x80),  # 8  grey
    (0xFF, 0x00, 0x00),  # 9  red
    (0x00, 0xFF, 0x00),  # 10 lime
    (0xFF, 0xFF, 0x00),  # 11 yellow
    (0x00, 0x00, 0xFF),  # 12 blue
    (0xFF, 0x00, 0xFF),  # 13 fuchsia
    (0x00, 0xFF, 0xFF),  # 14 aqua
    (0xFF, 0xFF, 0xFF),  # 15 white
]

BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

# One letter per palette entry for the hand-drawn pictures.
# '.' is the see-through colour of the picture set it is used in.
LETTERS = {
    'k': BLACK, 'm': MAROON, 'g': GREEN, 'o': OLIVE, 'n': NAVY,
    'p': PURPLE, 't': TEAL, 's': SILVER, 'r': RED, 'l': LIME,
    'y': YELLOW, 'b': BLUE, 'f': FUCHSIA, 'c': AQUA, 'w': WHITE,
}


def canvas(width, height, fill):
    return [[fill] * width for _ in range(height)]


def from_art(rows, ground):
    """Turns a list of equal-length strings into rows of palette indices."""
    width = len(rows[0])
    pixels = []
    for row in rows:
        if len(row) != width:
            raise ValueError('ragged picture row: %r' % row)
        pixels.append([ground if ch == '.' else LETTERS[ch] for ch in row])
    return pixels


def bmp4_bytes(pixels):
    """Encodes rows of palette indices (top row first) as a 4-bit BMP."""
    height = len(pixels)
    width = len(pixels[0])
    stride = ((width * 4 + 31) // 32) * 4
    body = bytearray()
    for row in reversed(pixels):          # bottom-up
        line = bytearray(stride)
        for x, index in enumerate(row):
            if not 0 <= index < 16:
                raise ValueError('palette index out of range')
            if x % 2 == 0:
                line[x // 2] |= index << 4
            else:
                line[x // 2] |= index
        body += line
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0)
                       for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack('<IiiHHIIiiII',
                       40, width, height, 1, 4, 0,   # BI_RGB
                       len(body), 0, 0, 16, 0)
    head = struct.pack('<2sIHHI', b'BM', offset + len(body), 0, 0, offset)
    return head + info + palette + bytes(body)


# ---------------------------------------------------------------------------
# Toolbar glyphs, 16 x 16, grey ground
# ---------------------------------------------------------------------------

def glyph_open():
    # An open folder: dark inside, yellow front flap tipped forward.
    art = [
        '................',
        '................',
        '................',
        '..kkkk..........',
        '.kwyyyk.........',
        '.kwyyyykkkkkkk..',
        '.kyooooooooooyk.',
        '.kyokkkkkkkkkkkk',
        '.kyokwyyyyyyyyok',
        '.kykwyyyyyyyyok.',
        '.kykwyyyyyyyyok.',
        '.kkwyyyyyyyyok..',
        '.kkyyyyyyyyyok..',
        '.kkkkkkkkkkkk...',
        '................',
        '................',
    ]
    return from_art(art, GREY)


def glyph_font():
    # A bold letter A with a pencil lying across its lower right part.
    art = [
        '................',
        '....nnn.........',
        '....nnn.........',
        '...nn.nn........',
        '...nn.nn........',
        '..nn...nn.......',
        '..nn...nn.......',
        '..nnnnnnn.......',
        '.nnnnnnnnn......',
        '.nn.....nn......',
        'nn.......nn.....',
        'nn.......nn.....',
        '................',
        '................',
        '................',
        '................',
    ]
    pixels = from_art(art, GREY)
    # Pencil along the direction (1, -1): 'a' measures across the pencil,
    # 't' along it, tip at the lower left, rubber at the upper right.
    axis = 20
    tip = -8
    end = 9
    for y in range(16):
        for x in range(16):
            a = x + y - axis
            t = x - y
            if abs(a) > 2 or t < tip or t > end:
                continue
            if t <= tip + 4:                    # sharpened wood and lead
                half = min(2.0, (t - tip + 2) / 2.0)
                if abs(a) > half:
                    continue
                if t == tip or abs(a) == 2 or abs(a) + 1 > half:
                    pixels[y][x] = BLACK
                else:
                    pixels[y][x] = WHITE if a <= 0 else SILVER
                continue
            if abs(a) == 2 or t == end:         # outline
                pixels[y][x] = BLACK
            elif t >= end - 2:                  # rubber
                pixels[y][x] = FUCHSIA if a <= 0 else PURPLE
            elif t >= end - 4:                  # metal band
                pixels[y][x] = WHITE if a < 0 else SILVER
            else:                               # painted body
                pixels[y][x] = YELLOW if a <= 0 else OLIVE
    return pixels


def glyph_position():
    # A target: thick red ring, black cross hairs, red dot in the middle.
    pixels = canvas(16, 16, GREY)
    cx = cy = 7
    for y in range(16):
        for x in range(16):
            if 4.0 <= math.hypot(x - cx, y - cy) <= 5.6:
                pixels[y][x] = RED
    for i in range(15):
        if abs(i - 7) >= 2:
            pixels[cy][i] = BLACK
            pixels[i][cx] = BLACK
    pixels[cy][cx] = RED
    return pixels


def glyph_settings():
    # A cog with eight teeth and a round hole, lit from the upper left.
    shape = [
        '......####......',
        '..##..####..##..',
        '.####.####.####.',
        '.##############.',
        '..############..',
        '..############..',
        '#######..#######',
        '######....######',
        '######....######',
        '#######..#######',
        '..############..',
        '..############..',
        '.##############.',
        '.####.####.####.',
        '..##..####..##..',
        '......####......',
    ]
    solid = {(x, y) for y, row in enumerate(shape)
             for x, ch in enumerate(row) if ch == '#'}
    rim = {(x, y) for (x, y) in solid
           if any((x + dx, y + dy) not in solid
                  for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}
    pixels = canvas(16, 16, GREY)
    for (x, y) in solid:
        if (x, y) in rim:
            pixels[y][x] = BLACK
            continue
        # light catches the outer edges facing the upper left, not the hole
        lit = ((x - 1, y) in rim or (x, y - 1) in rim) and x + y < 15
        if 5 <= x <= 10 and 5 <= y <= 10:
            lit = False
        pixels[y][x] = WHITE if lit else SILVER
    return pixels


# ---------------------------------------------------------------------------
# Alignment pictures, 16 x 16, white ground, black strokes
# ---------------------------------------------------------------------------

def halign(kind):
    pixels = canvas(16, 16, WHITE)
    for n, row in enumerate(range(1, 14, 2)):
        short = n % 2 == 0
        if kind == 0:                       # flush left
            first, last = 2, 2 + (6 if short else 10) - 1
        elif kind == 1:                     # centred
            first, last = (5, 10) if short else (2, 13)
        elif kind == 2:                     # flush right
            first, last = 13 - (6 if short else 10) + 1, 13
        else:                               # full width
            first, last = 2, 13
        for x in range(first, last + 1):
            pixels[row][x] = BLACK
    return pixels


def valign(kind):
    pixels = canvas(16, 16, WHITE)
    for n, col in enumerate(range(2, 15, 2)):
        short = n % 2 == 0
        if kind == 0:                       # hanging from the top
            first, last = 2, 2 + (6 if short else 10) - 1
        elif kind == 1:                     # centred
            first, last = (5, 10) if short else (2, 13)
        else:                               # standing on the bottom
            first, last = 13 - (6 if short else 10) + 1, 13
        for y in range(first, last + 1):
            pixels[y][col] = BLACK
    return pixels


# ---------------------------------------------------------------------------
# Picture-position cells, 20 x 20, white ground
# ---------------------------------------------------------------------------

CELL = 20


def outline_and_fill(solid):
    """Green shape with a one-pixel black rim on a white ground."""
    pixels = canvas(CELL, CELL, WHITE)
    for (x, y) in solid:
        edge = any((x + dx, y + dy) not in solid
                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        pixels[y][x] = BLACK if edge else GREEN
    return pixels


def arrow_up():
    solid = set()
    for k in range(7):                       # head, widening by 2 a row
        for x in range(9 - k, 11 + k):
            solid.add((x, 2 + k))
    for y in range(9, 16):                   # shaft down to past the middle
        for x in range(8, 12):
            solid.add((x, y))
    return solid


def arrow_up_left():
    solid = set()
    for y in range(CELL):
        for x in range(CELL):
            u, v = x - 2, y - 2
            if u >= 0 and v >= 0 and u + v <= 9:      # head in the corner
                solid.add((x, y))
            if abs(x - y) <= 2 and 8 <= x + y <= 27:
                solid.add((x, y))                     # shaft to the middle
    return solid


def square():
    return {(x, y) for y in range(2, 18) for x in range(2, 18)}


def turn_right(solid):
    """Quarter turn clockwise about the picture centre."""
    return {(CELL - 1 - y, x) for (x, y) in solid}


def mirror_x(solid):
    return {(CELL - 1 - x, y) for (x, y) in solid}


def mirror_y(solid):
    return {(x, CELL - 1 - y) for (x, y) in solid}


def cells():
    up = arrow_up()
    right = turn_right(up)
    down = turn_right(right)
    left = turn_right(down)
    ul = arrow_up_left()
    shapes = [
        ul, up, mirror_x(ul),
        left, square(), right,
        mirror_y(ul), down, mirror_x(mirror_y(ul)),
    ]
    return [outline_and_fill(s) for s in shapes]


# ---------------------------------------------------------------------------
# Program icon
# ---------------------------------------------------------------------------

RIM = (0x12, 0x15, 0x1B)
CASE = (0x3C, 0x44, 0x54)
CASE_LIGHT = (0x5A, 0x64, 0x78)
SCREEN_TOP = (0x0A, 0x24, 0x56)
SCREEN_BOTTOM = (0x18, 0x48, 0x9A)
BOLT = (0xFF, 0xD8, 0x1C)

# Screen and bolt colours: at rest, and lit while frames are being shown.
RESTING = (SCREEN_TOP, SCREEN_BOTTOM, BOLT)
LIT = ((0xFF, 0xF6, 0xC8), (0xFF, 0xC8, 0x50), (0xC8, 0x28, 0x10))
# Dark and grey while a pause from the tray holds the frames back.
PAUSED = ((0x30, 0x30, 0x30), (0x58, 0x58, 0x58), (0xA0, 0xA0, 0xA0))


# Drawn from the design; 16 is placed by hand.
ICON_SIZES = (20, 24, 32, 40, 48, 64, 80)


def icon16(look=RESTING):
    # Hand-placed so the small size stays crisp.
    art = [
        '................',
        'RRRRRRRRRRRRRRRR',
        'RLLLLLLLLLLLLLLR',
        'RCSSSSSSSYYYSSCR',
        'RCSSSSSSYYYSSSCR',
        'RCSSSSSYYYSSSSCR',
        'RCSSSSYYYYYYYSCR',
        'RCSSSSSSSYYYSSCR',
        'RCSSSSSSYYYSSSCR',
        'RCSSSSSYYSSSSSCR',
        'RCSSSSYSSSSSSSCR',
        'RCCCCCCCCCCCCCCR',
        'RRRRRRRRRRRRRRRR',
        '......RCCR......',
        '...RRRRRRRRRR...',
        '...RRRRRRRRRR...',
    ]
    out = []
    for y, row in enumerate(art):
        line = []
        for ch in row:
            if ch == '.':
                line.append((0, 0, 0, 0))
            elif ch == 'S':
                t = (y - 3) / 7.0
                line.append(mix(look[0], look[1], t) + (255,))
            else:
                colour = {'R': RIM, 'L': CASE_LIGHT, 'C': CASE,
                          'Y': look[2]}[ch]
                line.append(colour + (255,))
        out.append(line)
    return out


def mix(c0, c1, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c0, c1))


def in_round_rect(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_polygon(x, y, pts):
    inside = False
    n = len(pts)
    for i in range(n):
        xa, ya = pts[i]
        xb, yb = pts[(i + 1) % n]
        if (ya > y) != (yb > y):
            xc = xa + (y - ya) * (xb - xa) / (yb - ya)
            if x < xc:
                inside = not inside
    return inside


BOLT_SHAPE = [
    (0.56, 0.17), (0.69, 0.17), (0.57, 0.35), (0.68, 0.35),
    (0.40, 0.66), (0.47, 0.43), (0.35, 0.43),
]


def icon_sample(x, y, px, look=RESTING):
    """Colour (r, g, b, a) of the icon design at unit position (x, y).

    px is one pixel in unit measure, so rims stay about a pixel wide."""
    rim = px * 1.0
    colour = None
    # stand
    if in_round_rect(x, y, 0.22, 0.85, 0.78, 0.95, 0.03):
        colour = RIM
    elif in_round_rect(x, y, 0.40, 0.74, 0.60, 0.87, 0.0):
        colour = RIM if (x < 0.40 + rim or x > 0.60 - rim) else CASE
    # case
    if in_round_rect(x, y, 0.02, 0.06, 0.98, 0.78, 0.08):
        colour = RIM
        if in_round_rect(x, y, 0.02 + rim, 0.06 + rim,
                         0.98 - rim, 0.78 - rim, 0.08 - rim):
            colour = CASE_LIGHT if y < 0.06 + rim * 2.2 else CASE
        if in_round_rect(x, y, 0.10, 0.14, 0.90, 0.70, 0.01):
            colour = RIM
            if in_round_rect(x, y, 0.10 + rim * 0.8, 0.14 + rim * 0.8,
                             0.90, 0.70, 0.0):
                colour = mix(look[0], look[1], (y - 0.14) / 0.56)
                if in_polygon(x, y, BOLT_SHAPE):
                    colour = look[2]
    if colour is None:
        return (0, 0, 0, 0)
    return colour + (255,)


def icon_render(size, look=RESTING):
    grid = 4
    px = 1.0 / size
    out = []
    for y in range(size):
        line = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            alpha = 0.0
            for sy in range(grid):
                for sx in range(grid):
                    r, g, b, a = icon_sample((x + (sx + 0.5) / grid) * px,
                                             (y + (sy + 0.5) / grid) * px, px,
                                             look)
                    if a:
                        acc[0] += r
                        acc[1] += g
                        acc[2] += b
                        alpha += 1
            if alpha:
                line.append((int(round(acc[0] / alpha)),
                             int(round(acc[1] / alpha)),
                             int(round(acc[2] / alpha)),
                             int(round(255 * alpha / (grid * grid)))))
            else:
                line.append((0, 0, 0, 0))
        out.append(line)
    return out


def icon_image_bytes(rgba):
    size = len(rgba)
    xor = bytearray()
    for row in reversed(rgba):
        for (r, g, b, a) in row:
            xor += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rgba):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    info = struct.pack('<IiiHHIIiiII',
                       40, size, size * 2, 1, 32, 0,
                       len(xor) + len(mask), 0, 0, 0, 0)
    return info + bytes(xor) + bytes(mask)


def ico_bytes(images):
    count = len(images)
    head = struct.pack('<HHH', 0, 1, count)
    offset = 6 + 16 * count
    entries = b''
    blobs = b''
    for rgba in images:
        size = len(rgba)
        blob = icon_image_bytes(rgba)
        entries += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0,
                               1, 32, len(blob), offset)
        offset += len(blob)
        blobs += blob
    return head + entries + blobs


# ---------------------------------------------------------------------------

def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else \
        os.path.dirname(os.path.abspath(__file__))
    files = {
        'glyph_open.bmp': bmp4_bytes(glyph_open()),
        'glyph_font.bmp': bmp4_bytes(glyph_font()),
        'glyph_position.bmp': bmp4_bytes(glyph_position()),
        'glyph_settings.bmp': bmp4_bytes(glyph_settings()),
    }
    for i in range(4):
        files['halign%d.bmp' % i] = bmp4_bytes(halign(i))
    for i in range(3):
        files['valign%d.bmp' % i] = bmp4_bytes(valign(i))
    for i, pixels in enumerate(cells(), 1):
        files['cell%d.bmp' % i] = bmp4_bytes(pixels)
    # Every size Windows asks for the title bar, the task bar and the
    # notification area from 100 % to 250 % display scaling, drawn at that
    # size rather than stretched from another.
    for name, look in (('vistrel.ico', RESTING),
                       ('vistrel_flashing.ico', LIT),
                       ('vistrel_paused.ico', PAUSED)):
        files[name] = ico_bytes([icon16(look)] +
                                [icon_render(size, look)
                                 for size in ICON_SIZES])
    for name in sorted(files):
        with open(os.path.join(out_dir, name), 'wb') as f:
            f.write(files[name])
        print('wrote', name)


if __name__ == '__main__':
    main()

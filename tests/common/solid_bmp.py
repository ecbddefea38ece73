# A plain 24-bit BMP of one colour, for the scripts that need real pictures to flash.
import struct


def solid_bmp(path, w, h, rgb):
    row = bytes((rgb[2], rgb[1], rgb[0])) * w
    row += b"\0" * ((4 - len(row) % 4) % 4)
    data = row * h
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + data)

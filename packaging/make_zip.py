#!/usr/bin/env python3
"""Writes a zip whose bytes depend only on the files' contents and names: entries in name order,
every entry dated SOURCE_DATE_EPOCH (UTC), no owner, permissions or extra fields.

usage: make_zip.py OUT.zip NAME=PATH...
"""
import os
import sys
import time
import zipfile


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__.strip())
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    # A zip cannot hold a date before 1980 (its DOS date starts there); the time has 2 s steps.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    entries = sorted(arg.split("=", 1) for arg in argv[2:])
    with zipfile.ZipFile(argv[1], "w") as out:
        for name, path in entries:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 0  # MS-DOS: the attributes below are Windows ones
            info.external_attr = 0x20  # "archive", as Windows sets on a new file
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                out.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    main(sys.argv)

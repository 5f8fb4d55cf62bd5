#!/usr/bin/env python3
"""Writes the portable zip: the named files at its root, in name order, each stamped with the
source's time, with no owner, mode or extra field of the machine that built it, so that the same
files give the same zip to the byte.

usage: make_zip.py <SOURCE_DATE_EPOCH> <output.zip> <file>...
"""
import os
import sys
import time
import zipfile

# The zip format's clock starts in 1980.
ZIP_EPOCH = 315532800


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    epoch = max(int(argv[1]), ZIP_EPOCH)
    output = argv[2]
    files = sorted(argv[3:], key=os.path.basename)
    stamp = time.gmtime(epoch)[:6]
    partial = output + ".part"
    with zipfile.ZipFile(partial, "w") as archive:
        for path in files:
            entry = zipfile.ZipInfo(os.path.basename(path), date_time=stamp)
            # Made on "MS-DOS": attributes as Windows reads them, none set.
            entry.create_system = 0
            entry.external_attr = 0
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                archive.writestr(entry, source.read(), compresslevel=9)
    os.replace(partial, output)


if __name__ == "__main__":
    main(sys.argv)

#!/usr/bin/env python3
"""Checks the portable zip as a player unpacks it: exactly the staged files at its root, in name
order, each as staged, stamped with the source's time, the texts with Windows' line ends.

usage: check_zip.py <tank.zip> <SOURCE_DATE_EPOCH> <staged file>...
"""
import os
import sys
import time
import zipfile

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    zip_path, epoch, staged = argv[1], int(argv[2]), argv[3:]
    # DOS times count seconds in twos, from 1980.
    stamp = time.gmtime(max(epoch, 315532800))
    expected_time = stamp[:5] + (stamp.tm_sec // 2 * 2,)
    with zipfile.ZipFile(zip_path) as archive:
        check(archive.testzip() is None, "a member's CRC does not match its data")
        names = [entry.filename for entry in archive.infolist()]
        expected_names = sorted(os.path.basename(path) for path in staged)
        check(names == expected_names, f"the zip holds {names}, not {expected_names}")
        for path in staged:
            name = os.path.basename(path)
            if name not in names:
                continue
            entry = archive.getinfo(name)
            data = archive.read(name)
            with open(path, "rb") as source:
                check(data == source.read(), f"{name} differs from the staged file")
            check(entry.date_time == expected_time,
                  f"{name} is dated {entry.date_time}, not the source's {expected_time}")
            check(entry.compress_type == zipfile.ZIP_DEFLATED, f"{name} is not compressed")
            if name.endswith(".txt"):
                # Notepad before Windows 10 1809 shows a file with bare line feeds as one line.
                check(data.count(b"\n") == data.count(b"\r\n") > 0,
                      f"{name} has line ends other than Windows' own")
    for failure in failures:
        print(f"{zip_path}: {failure}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main(sys.argv)

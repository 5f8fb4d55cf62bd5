#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk, the Shell Link format) opens, one field a line:
target, arguments, working directory, icon (path,index). Fields the shortcut lacks are empty.

usage: read_shortcut.py <file.lnk>
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80
HEADER_SIZE = 0x4C


def text_at(data, offset, unicode):
    """A NUL-terminated string of the link info."""
    if unicode:
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    return data[offset:data.index(b"\0", offset)].decode("latin-1")


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    with open(argv[1], "rb") as link:
        data = link.read()
    if len(data) < HEADER_SIZE or struct.unpack_from("<I", data)[0] != HEADER_SIZE:
        sys.exit(f"{argv[1]} is not a shortcut")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    icon_index = struct.unpack_from("<i", data, 0x38)[0]
    at = HEADER_SIZE
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, header_size, info_flags, _, base_at = struct.unpack_from("<5I", data, at)
        if info_flags & 1:  # on a local volume
            target = text_at(data, at + base_at, False)
            # A larger header adds the path in UTF-16.
            if header_size >= 0x24:
                target = text_at(data, at + struct.unpack_from("<I", data, at + 0x1C)[0], True)
        at += size
    strings = {}
    for flag, name in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative"),
                       (HAS_WORKING_DIR, "working"), (HAS_ARGUMENTS, "arguments"),
                       (HAS_ICON_LOCATION, "icon")):
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            width = 2 if flags & IS_UNICODE else 1
            raw = data[at + 2:at + 2 + count * width]
            # The count should leave the terminating NUL out; Wine counts it in.
            strings[name] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
            at += 2 + count * width
    print(f"target={target}")
    print(f"arguments={strings.get('arguments', '')}")
    print(f"working={strings.get('working', '')}")
    icon = strings.get("icon", "")
    print(f"icon={icon},{icon_index}" if icon else "icon=")


if __name__ == "__main__":
    main(sys.argv)

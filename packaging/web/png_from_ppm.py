#!/usr/bin/env python3
"""Packs a binary PPM (P6, 8 bits) into a PNG: the same pixels, compressed, with no time or
other chunk that would make two builds differ.

    png_from_ppm.py IN.ppm OUT.png"""
import struct
import sys
import zlib

source, target = sys.argv[1:3]
data = open(source, "rb").read()
fields = data.split(maxsplit=4)
if fields[0] != b"P6" or int(fields[3]) != 255:
    raise SystemExit(f"{source}: not an 8-bit binary PPM")
width, height = int(fields[1]), int(fields[2])
pixels = fields[4]
row = width * 3
if len(pixels) != row * height:
    raise SystemExit(f"{source}: {len(pixels)} bytes of pixels, {row * height} expected")


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


# Each row with filter 0 (none): the pictures are large flat areas, which deflate packs well.
raw = b"".join(b"\0" + pixels[y * row:(y + 1) * row] for y in range(height))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
open(target, "wb").write(png)

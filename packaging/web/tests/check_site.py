#!/usr/bin/env python3
"""Checks the web site as a host serves it and a browser loads it.

  check_site.py self-contained <site folder> <site file>...
      the folder holds exactly the site's files, and the page loads nothing from anywhere else:
      no address with a scheme (https://, http://, ws://...) nor one without (//host/...) in the
      page, its style sheet or its scripts, and every file the page names is in the site
  check_site.py size <site folder> <site file>...
      the whole site, each file compressed as a server sends it (gzip), is at most 100 KiB;
      prints each file's size
"""
import gzip
import os
import re
import sys

BUDGET = 100 * 1024
TEXT_SUFFIXES = (".html", ".css", ".js", ".webmanifest")
# A scheme and its "//", or an address that starts with "//" where a page names what it loads:
# an attribute, a string, url(...).
ELSEWHERE = re.compile(rb"""[A-Za-z][A-Za-z0-9+.-]*://|["'(=]\s*//[^/\s]""")
# What index.html loads by name.
NAMED = re.compile(rb"""\b(?:src|href)\s*=\s*["']([^"']*)["']""")


def self_contained(folder, files):
    failures = []
    names = sorted(os.path.basename(path) for path in files)
    present = sorted(os.listdir(folder))
    if present != names:
        failures.append(f"the site holds {present}, not {names}")
    for name in names:
        if not name.endswith(TEXT_SUFFIXES):
            continue
        with open(os.path.join(folder, name), "rb") as source:
            text = source.read()
        for match in ELSEWHERE.finditer(text):
            line = text.count(b"\n", 0, match.start()) + 1
            around = text[max(0, match.start() - 30):match.end() + 30].decode("utf-8", "replace")
            around = " ".join(around.split())
            failures.append(f"{name}:{line} names an address elsewhere: ...{around}...")
        if name.endswith(".html"):
            for match in NAMED.finditer(text):
                # The page names its own build's files as file?v=BUILD.
                target = match.group(1).decode("utf-8", "replace").split("?v=")[0]
                if target not in names:
                    failures.append(f"{name} loads {target!r}, which the site does not hold")
    return failures


def size(folder, files):
    total = 0
    for path in sorted(files):
        name = os.path.basename(path)
        with open(os.path.join(folder, name), "rb") as source:
            data = source.read()
        packed = len(gzip.compress(data, compresslevel=9, mtime=0))
        total += packed
        print(f"{name:12} {len(data):8} bytes, {packed:7} gzipped")
    print(f"{'the site':12} {total:33} gzipped ({total / 1024:.1f} KiB of {BUDGET // 1024} KiB)")
    if total > BUDGET:
        return [f"the site is {total} bytes gzipped, over {BUDGET}"]
    return []


def main(argv):
    checks = {"self-contained": self_contained, "size": size}
    if len(argv) < 4 or argv[1] not in checks:
        sys.exit(__doc__.strip())
    failures = checks[argv[1]](argv[2], argv[3:])
    for failure in failures:
        print(f"FAIL: {failure}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main(sys.argv)

#!/usr/bin/env python3
"""Names the build in the site: the page asks for every file of its own build (file?v=BUILD), and
the service worker keeps exactly those files. BUILD is a digest of the site's contents, so the
same files give the same site, wherever and whenever they are built.

    stamp_site.py SITE_DIR PAGE MANIFEST WORKER_TEMPLATE

writes the page (index.html), the app's manifest and the service worker (sw.js) into SITE_DIR
from their sources; every other file in SITE_DIR is one of the build's."""
import hashlib
import json
import pathlib
import re
import sys

site, page, manifest, template = (pathlib.Path(arg) for arg in sys.argv[1:5])
made_here = {page.name, manifest.name, "sw.js"}
files = sorted(p.name for p in site.iterdir() if p.is_file() and p.name not in made_here)

digest = hashlib.sha256()
for path in [site / name for name in files] + [page, manifest, template]:
    digest.update(path.name.encode() + b"\0" + path.read_bytes() + b"\0")
build = digest.hexdigest()[:16]
named = files + [manifest.name]


def versioned(text, pattern, source):
    def stamp(match):
        name = match.group(2)
        if name not in named:
            raise SystemExit(f"{source} names {name}, which the site does not hold")
        return f"{match.group(1)}{name}?v={build}{match.group(3)}"
    return re.sub(pattern, stamp, text)


html = versioned(page.read_text(encoding="utf-8"), r'(\b(?:href|src)=")([A-Za-z0-9_.-]+)(")', page.name)
html = html.replace("<html ", f'<html data-build="{build}" ', 1)
if f'data-build="{build}"' not in html:
    raise SystemExit(f"{page.name} has no <html ...> element to name the build on")
(site / page.name).write_text(html, encoding="utf-8")

app = versioned(manifest.read_text(encoding="utf-8"), r'("src"\s*:\s*")([A-Za-z0-9_.-]+)(")', manifest.name)
(site / manifest.name).write_text(app, encoding="utf-8")

kept = [page.name] + [f"{name}?v={build}" for name in named]
worker = template.read_text(encoding="utf-8")
worker = worker.replace("@TANK_WEB_BUILD@", build).replace("@TANK_WEB_FILES@", json.dumps(kept))
(site / "sw.js").write_text(worker, encoding="utf-8")

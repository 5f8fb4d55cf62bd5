#!/usr/bin/env python3
"""Checks that every relative link in the project's documents leads somewhere: README.md,
docs/*.md and bench/README.md, as they are in the source tree when the test runs. A link to a
file or folder must name one that exists; a link with an anchor must name a heading of the
document it leads to, spelt as GitHub makes a heading's anchor.

usage: check_links.py <source dir>
"""
import os
import re
import sys
from urllib.parse import unquote

FENCE = re.compile(r"^ {0,3}(```|~~~).*?^ {0,3}\1", re.MULTILINE | re.DOTALL)
CODE_SPAN = re.compile(r"(`+).+?\1", re.DOTALL)
# [text](target "title") and ![alt](target); the target may be in angle brackets.
INLINE = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*(<[^>]*>|[^\s)]*)(?:\s+[^)]*)?\)")
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(<[^>]*>|\S+)", re.MULTILINE)
HEADING = re.compile(r"^ {0,3}#{1,6}\s+(.*?)\s*#*\s*$", re.MULTILINE)
EXTERNAL = re.compile(r"^([a-zA-Z][a-zA-Z0-9+.-]*:|//)")


def without_code(text):
    text = FENCE.sub(lambda m: "\n" * m.group(0).count("\n"), text)
    return CODE_SPAN.sub("", text)


def anchors(path):
    """The anchors GitHub gives the headings of a document: lower case, punctuation dropped,
    spaces as hyphens, a repeated one numbered."""
    with open(path, encoding="utf-8") as document:
        text = without_code(document.read())
    seen = {}
    result = set()
    for heading in HEADING.findall(text):
        heading = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
        slug = re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        result.add(slug if count == 0 else f"{slug}-{count}")
    return result


def targets(path):
    with open(path, encoding="utf-8") as document:
        text = without_code(document.read())
    for match in list(INLINE.finditer(text)) + list(REFERENCE.finditer(text)):
        target = match.group(1).strip("<>")
        line = text.count("\n", 0, match.start()) + 1
        yield line, target


def broken_links(source, document):
    problems = []
    for line, target in targets(document):
        if not target or EXTERNAL.match(target):
            continue
        file_part, _, anchor = target.partition("#")
        linked = (os.path.normpath(os.path.join(os.path.dirname(document), unquote(file_part)))
                  if file_part else document)
        where = f"{os.path.relpath(document, source)}:{line}: {target}"
        if not os.path.exists(linked):
            problems.append(f"{where}: no such file or folder")
        elif anchor and (os.path.isdir(linked) or not linked.endswith(".md")):
            problems.append(f"{where}: an anchor in a file that is not a Markdown document")
        elif anchor and unquote(anchor).lower() not in anchors(linked):
            problems.append(f"{where}: no heading with the anchor #{anchor}")
    return problems


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    source = os.path.abspath(argv[1])
    docs = os.path.join(source, "docs")
    documents = [os.path.join(source, "README.md"), os.path.join(source, "bench", "README.md")]
    documents += sorted(os.path.join(docs, name) for name in os.listdir(docs) if name.endswith(".md"))
    problems = []
    for document in documents:
        if not os.path.isfile(document):
            problems.append(f"{os.path.relpath(document, source)}: the document is missing")
            continue
        problems += broken_links(source, document)
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main(sys.argv)

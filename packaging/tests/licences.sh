#!/usr/bin/env bash
# Lints the licences of the source tree at $1 as REUSE sees them. In a git checkout reuse reads
# what git tracks; without git (a source tarball, CI's copy of the tracked files) it reads every
# file under the root, the build folder too, whose files other tests write and delete meanwhile.
# Then a copy of the tree without its build folder is linted.
set -euo pipefail
source=$1
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    exec reuse --root "$source" lint
fi
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
tar -C "$source" --exclude=./build -cf - . | tar -C "$copy" -xf -
reuse --root "$copy" lint

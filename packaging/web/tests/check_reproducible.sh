#!/usr/bin/env bash
# Builds the site again from a copy of the source at another path (of another length, with other
# file times, in another time zone and under another umask) and compares each of its files, and
# its zip, with this build's to the byte; then looks for either build's path in the files. The
# same commit gives the same site wherever and whenever it is built.
#   check_reproducible.sh <cmake> <source dir> <work dir> <SOURCE_DATE_EPOCH> <zip> <site file>...
# Only the site is built (no tests), two jobs at a time.
set -euo pipefail

if [ $# -lt 6 ]; then
    echo "usage: $0 <cmake> <source dir> <work dir> <epoch> <zip> <site file>..." >&2
    exit 2
fi
cmake=$1 source_dir=$2 work=$3 epoch=$4 zip=$5
shift 5

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
copy=$work/another-place/tank-web-source
mkdir -p "$copy"
# The files as they are now, with the time of the copy's making.
tar -C "$source_dir" --exclude=./build --exclude-vcs --exclude-vcs-ignores -cf - . |
    tar -C "$copy" --touch -xf -

# The copy is no git checkout: the source's time comes in as a reproducible build gets it.
(
    umask 0027
    export TZ=Pacific/Kiritimati SOURCE_DATE_EPOCH=$epoch
    cd "$copy"
    "$cmake" --preset web -DBUILD_TESTING=OFF >"$work/configure.log" 2>&1 ||
        { cat "$work/configure.log" >&2; fail "cannot configure $copy"; }
    "$cmake" --build build/web --target web-site -j2 >"$work/build.log" 2>&1 ||
        { tail -n 50 "$work/build.log" >&2; fail "cannot build $copy"; }
)

failures=0
same_bytes() {
    if ! cmp -s "$1" "$2"; then
        echo "FAIL: $2 differs from the build's $1 at $(cmp "$1" "$2" | sed 's/.*differ: //')" >&2
        if command -v diffoscope >/dev/null; then
            diffoscope --text - "$1" "$2" | head -n 60 >&2 || true
        fi
        failures=$((failures + 1))
    fi
}

for file in "$@"; do
    same_bytes "$file" "$copy/build/web/site/$(basename "$file")"
done
same_bytes "$zip" "$copy/build/web/$(basename "$zip")"

# A build path in the site would tell the world where it was built, and differ between builds.
for path in "$source_dir" "$copy"; do
    if named=$(grep -l -F "$path" "$@" "$copy"/build/web/site/*); then
        echo "FAIL: $path is named in: $named" >&2
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] || exit 1
sha256sum "$@" "$zip"
echo "The site and its zip came out the same from $source_dir and $copy"

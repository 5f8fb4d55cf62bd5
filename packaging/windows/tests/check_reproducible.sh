#!/usr/bin/env bash
# Makes the installer and the zip twice more, from copies of the staged files at other paths,
# with other file times and in another time zone, and compares both with the build's own to the
# byte: the same files give the same installer and zip wherever and whenever they are made.
#   check_reproducible.sh <makensis> <tank.nsi> <installer> <python3> <make_zip.py>
#                         <SOURCE_DATE_EPOCH> <zip> <staged file>...
set -euo pipefail

if [ $# -lt 8 ]; then
    echo "usage: $0 <makensis> <tank.nsi> <installer> <python3> <make_zip.py> <epoch> <zip> <file>..." >&2
    exit 2
fi
makensis=$1 script=$2 installer=$3 python=$4 make_zip=$5 epoch=$6 zip=$7
shift 7

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
same_bytes() {
    if ! cmp -s "$1" "$2"; then
        echo "FAIL: $2 differs from the build's $1 at $(cmp "$1" "$2" | sed 's/.*differ: //')" >&2
        failures=$((failures + 1))
    fi
}

# copy folder, file time, time zone
while read -r folder stamp zone; do
    stage="$work/$folder/stage files"
    mkdir -p "$stage"
    cp "$@" "$stage/"
    touch -d "@$stamp" "$stage"/*
    staged=()
    for file in "$@"; do
        staged+=("$stage/$(basename "$file")")
    done
    TZ=$zone "$makensis" -V1 -DTANK_STAGE="$stage" -DTANK_OUTFILE="$work/$folder/setup.exe" "$script"
    TZ=$zone "$python" "$make_zip" "$epoch" "$work/$folder/tank.zip" "${staged[@]}"
    same_bytes "$installer" "$work/$folder/setup.exe"
    same_bytes "$zip" "$work/$folder/tank.zip"
done <<COPIES
first $((epoch + 3600)) UTC
second-one $(($(date +%s) + 86400)) Pacific/Kiritimati
COPIES

[ "$failures" -eq 0 ] || exit 1
echo "The installer and the zip came out the same three times"

#!/usr/bin/env bash
# Builds the release package twice from copies of the source at two different paths, one after
# the other, and expects the two .deb files to be the same to the byte; lintian then judges the
# package as a distribution would.
# Usage: check_reproducible.sh <cmake> <cpack> <source dir> <work dir> <source date epoch>
#                              <program's path in the package>
# Only what the package needs is built (no tests, no benchmarks), two jobs at a time.
set -euo pipefail

cmake=$1 cpack=$2 source_dir=$3 work=$4 epoch=$5 program=$6

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"

# copy_source <destination> [tar option when extracting]...
copy_source() {
    local destination=$1
    shift
    mkdir -p "$destination"
    tar -C "$source_dir" --exclude=./build --exclude-vcs --exclude-vcs-ignores -cf - . |
        tar -C "$destination" "$@" -xf -
}

# build_package <copy of the source> <output folder>
build_package() {
    local copy=$1 out=$2
    # The copy is no git checkout: the source's time comes in as a reproducible build gets it,
    # to the configuration alone. cpack runs without it, as from a user's shell, so the package's
    # times must come from what the configuration recorded.
    SOURCE_DATE_EPOCH=$epoch "$cmake" -S "$copy" -B "$copy/build" -G "Unix Makefiles" \
        -DCMAKE_BUILD_TYPE=Release -DTANK_WERROR=ON -DBUILD_TESTING=OFF >"$out.configure.log" 2>&1 ||
        { cat "$out.configure.log" >&2; fail "cannot configure $copy"; }
    "$cmake" --build "$copy/build" -j2 >"$out.build.log" 2>&1 ||
        { tail -n 50 "$out.build.log" >&2; fail "cannot build $copy"; }
    env -u SOURCE_DATE_EPOCH "$cpack" -G DEB --config "$copy/build/CPackConfig.cmake" -B "$out" \
        >"$out.cpack.log" 2>&1 || { cat "$out.cpack.log" >&2; fail "cpack failed for $copy"; }
    local debs=("$out"/tank_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one tank_*.deb in $out"
}

# Two paths of different lengths, and file times of the copy's making against the source's own.
first=$work/a/tank
second=$work/second-copy/elsewhere/tank-source
copy_source "$first" --touch
build_package "$first" "$work/first-deb"
copy_source "$second"
build_package "$second" "$work/second-deb"

first_deb=$(echo "$work"/first-deb/tank_*.deb)
second_deb=$(echo "$work"/second-deb/tank_*.deb)
sha256sum "$first_deb" "$second_deb"

# Guards against a package that changes with the build's place or time: file times, a build
# path compiled into the program, the order of files in the archives.
if ! cmp -s "$first_deb" "$second_deb"; then
    if command -v diffoscope >/dev/null; then
        diffoscope --text - "$first_deb" "$second_deb" | head -n 200 >&2 || true
    fi
    fail "two builds of the same source gave different packages"
fi

# Guards against a release package that Debian's checker rejects or finds unhardened.
source "$(dirname "$0")/judge_package.sh"
dpkg-deb -x "$first_deb" "$work/root"
judge_package "$first_deb" "$work/root" "$program" 1 "$work/lintian.log"

#!/usr/bin/env bash
# Builds the Debian package with CPack, checks its control fields and contents, has lintian judge
# it, and unpacks it.
# Usage: check_deb.sh <cpack> <build dir> <output dir> <hardened: 0 or 1> <program>
#                     <expected installed file>...
# <hardened> says the build is optimised and carries the release hardening; <program> is the
# program's path in the package, one of the expected files. The unpacked package is left in
# <output dir>/root for the start-up check.
set -euo pipefail

cpack=$1 build=$2 out=$3 hardened=$4 program=$5
shift 5
expected_files=("$@")

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack could not build the package"; }

shopt -s nullglob
debs=("$out"/tank_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one tank_*.deb in $out, found ${#debs[@]}"
deb=${debs[0]}
field() { dpkg-deb --field "$deb" "$1"; }

# Guards against a package that lands in the wrong menu section or has no one to answer for it.
[ "$(field Package)" = tank ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[[ $(field Maintainer) == *?"<"*"@"*">" ]] || fail "Maintainer '$(field Maintainer)' has no address"
[ -n "$(field Description)" ] || fail "no Description"

# Guards against a hand-kept or empty Depends: the libraries the program links must be named,
# with the versions dpkg-shlibdeps derives from the symbols it uses.
depends=$(field Depends)
names=()
IFS=',' read -r -a relations <<<"$depends"
for relation in "${relations[@]}"; do
    read -r name _ <<<"$relation"
    names+=("$name")
done
# Newer releases rename some libraries with a t64 suffix; either name is the library.
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ " ${names[*]} " =~ \ "$library"(t64)?\  ]] || fail "Depends '$depends' does not name $library"
done
[[ $depends =~ libqt6widgets6(t64)?\ \(\>= ]] || fail "Depends '$depends' has no version for Qt"

# Guards against stray files in the package (a static library, a test tool, a stale icon) and
# against an install rule that went missing.
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort)
wanted=$(printf '%s\n' "${expected_files[@]}" | sort)
if [ "$actual" != "$wanted" ]; then
    diff <(echo "$wanted") <(echo "$actual") >&2 || true
    fail "the package's files differ from the expected ones (< expected, > packaged)"
fi

dpkg-deb -x "$deb" "$out/root"

# Guards against shipping the program with its debugging symbols, several times its size.
file -b "$out/root$program" | grep -q ', stripped' || fail "$program is not stripped"

source "$(dirname "$0")/judge_package.sh"
judge_package "$deb" "$out/root" "$program" "$hardened" "$out/lintian.log"

echo "$(basename "$deb"): $(stat -c %s "$deb") bytes; Depends: $depends"

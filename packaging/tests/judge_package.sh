# Sourced by the package checks: Debian's own judgement of a package, and the hardening of its
# program. Needs fail() from the caller.

# judge_package <deb> <unpacked root> <program's path in the package> <hardened: 0 or 1> <log>
judge_package() {
    local deb=$1 root=$2 program=$3 hardened=$4 log=$5 status=0
    # Guards against a package that a distribution would reject or question: any error or
    # warning. An optimised build must also show no hardening tag, not even those lintian only
    # reports as information; a debug build cannot be fortified and is not held to that.
    lintian --display-info --tag-display-limit 0 --fail-on error,warning "$deb" >"$log" 2>&1 ||
        status=$?
    if [ "$status" -ne 0 ] || { [ "$hardened" = 1 ] && grep -q ' hardening-' "$log"; }; then
        cat "$log" >&2
        fail "lintian rejects $(basename "$deb") (exit status $status)"
    fi
    if [ -s "$log" ]; then
        echo "lintian's remarks on $(basename "$deb"):"
        cat "$log"
    fi
    # Guards against a release built without the stack protector, which lintian does not check:
    # a protected program calls the C library's handler of a smashed stack.
    if [ "$hardened" = 1 ]; then
        local symbols
        symbols=$(readelf --dyn-syms --wide "$root$program")
        grep -q ' __stack_chk_fail' <<<"$symbols" ||
            fail "$program was built without -fstack-protector-strong"
    fi
}

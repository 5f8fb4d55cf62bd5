# shellcheck shell=bash
# shellcheck disable=SC2034 # the globals are read by the scripts that source this file
# Shared by the fault scripts (sourced): the desktop helpers and the checks every fault ends with.

# shellcheck source=tests/soak/desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../soak/desktop.sh"

TANK_BIN="${1:-}"
if [ -z "$TANK_BIN" ] || [ ! -x "$TANK_BIN" ]; then
    die "usage: $(basename "$0") PATH-TO-TANK"
fi
PROBE="${TANK_WINDOW_PROBE:-$(dirname "$TANK_BIN")/../tests/faults/tank_window_probe}"

desktop_workdir faults
trap desktop_cleanup EXIT
desktop_start

ticks_at_least() {
    [ "$(trace_count "tick $1")" -ge "$2" ]
}

keys_at_least() {
    [ "$(trace_count "key $1")" -ge "$2" ]
}

focus_on() {
    [ "$(xdotool getwindowfocus)" = "$1" ]
}

# The sanitizers write to the program's error output; so does Qt, harmlessly.
expect_no_sanitizer_report() {
    if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$WORK/tank.log"; then
        sed -n '1,40p' "$WORK/tank.log" >&2
        die "the sanitizers reported a fault ($1)"
    fi
}

# After the loop has ended nothing may be handled: the trace ends with the loop's end.
expect_clean_end() {
    [ "$TANK_EXIT" = 0 ] || die "exit code $TANK_EXIT after $1, expected 0"
    local last
    last="$(tail -n 1 "$WORK/trace")"
    [ "$last" = "end" ] || die "after $1 the trace ends with \"$last\", not with the loop's end"
    expect_no_sanitizer_report "$1"
}

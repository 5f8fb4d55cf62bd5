# shellcheck shell=bash
# shellcheck disable=SC2034 # the globals are read by the scripts that source this file
# Shared by the soak and fault scripts (sourced, not run): a private X server with openbox, the
# real program under it, and bounded waits. Everything started here is ended by its process id.
# The caller sets `set -euo pipefail` and calls desktop_cleanup from its EXIT trap.

DESKTOP_HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
XVFB_PID=""
WM_PID=""
TANK_PID=""
TANK_WIN=""
TANK_EXIT=""
# A command to run the program under (valgrind), and how long its window may take to come up.
LAUNCHER=()
START_SECONDS=20
WORK=""

# poll SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails when time is up.
poll() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

die() {
    KEEP_WORK=1
    echo "FAIL: $*" >&2
    exit 1
}

# A private folder for logs and for Qt's runtime files (Qt wants it 0700).
desktop_workdir() {
    WORK="$(mktemp -d "${TMPDIR:-/tmp}/tank-${1:-robust}.XXXXXX")"
    chmod 700 "$WORK"
    export XDG_RUNTIME_DIR="$WORK"
}

# Starts Xvfb on the first free display of :80 to :89, then openbox, and waits for both.
desktop_start() {
    local n
    for n in 80 81 82 83 84 85 86 87 88 89; do
        if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then
            continue
        fi
        # Another test may take the number in the meantime, and its server then answers there
        # while ours is still going: only the server that holds the number names it on its
        # -displayfd, once it listens; the other ends without a word.
        : >"$WORK/display"
        Xvfb ":$n" -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset \
            3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
        XVFB_PID=$!
        if poll 10 xvfb_settled && [ -s "$WORK/display" ]; then
            export DISPLAY=":$n"
            break
        fi
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    done
    [ -n "$XVFB_PID" ] || die "no X server could be started on :80 to :89"
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    poll 10 wm_ready || die "openbox did not come up"
}

# Xvfb has named its display, or has ended.
xvfb_settled() {
    [ -s "$WORK/display" ] || ! kill -0 "$XVFB_PID" 2>/dev/null
}

wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# tank_start BINARY [NAME=VALUE...]: starts the program with a trace and the given variables,
# and waits until its window is shown maximized and has the keyboard focus.
tank_start() {
    local binary="$1"
    shift
    : >"$WORK/trace"
    # A sanitizer build reports leaks at exit; the libraries' own are suppressed.
    env TANK_TRACE="$WORK/trace" \
        LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$DESKTOP_HERE/../lsan.supp}" \
        "$@" "${LAUNCHER[@]}" "$binary" >"$WORK/tank.log" 2>&1 &
    TANK_PID=$!
    poll "$START_SECONDS" main_window_shown || die "the window never came up (see $WORK/tank.log)"
    poll 10 grep -qx create "$WORK/trace" || die "the create handler never ran"
}

main_window_shown() {
    local id
    id="$(xdotool search --onlyvisible --classname '^tank$' | head -n 1)"
    [ -n "$id" ] || return 1
    xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT || return 1
    [ "$(xdotool getwindowfocus)" = "$id" ] || return 1
    TANK_WIN="$id"
}

tank_running() {
    kill -0 "$TANK_PID" 2>/dev/null
}

# Closes the window as a player would (the window manager's close) and waits for the exit code.
tank_close() {
    local window="${1:-$TANK_WIN}"
    wmctrl -i -c "$window"
    tank_wait_exit 15
}

tank_wait_exit() {
    if ! poll "$1" bash -c "! kill -0 $TANK_PID"; then
        TANK_EXIT="still running"
        return 1
    fi
    TANK_EXIT=0
    wait "$TANK_PID" || TANK_EXIT=$?
    TANK_PID=""
}

# The number of trace lines that match exactly.
trace_count() {
    grep -cx "$1" "$WORK/trace" || true
}

# A field of /proc/<pid>/status in kB ("VmHWM", "VmRSS").
memory_kb() {
    awk -v field="$1:" '$1 == field { print $2 }' "/proc/$TANK_PID/status"
}

stop_pid() {
    local pid="$1"
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

desktop_cleanup() {
    stop_pid "$TANK_PID"
    stop_pid "$WM_PID"
    stop_pid "$XVFB_PID"
    if [ -n "$WORK" ] && [ -z "${KEEP_WORK:-}" ]; then
        rm -rf "$WORK"
    fi
}

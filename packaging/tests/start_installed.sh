#!/usr/bin/env bash
# Starts the installed program the way a menu does, from its desktop entry, on a private X server
# with a window manager; waits for its window, closes it and expects a clean exit.
# Usage: start_installed.sh <installed root, holding usr/> <application id>
#                           <program's folder in the root, such as usr/games>
set -euo pipefail

root=$(cd "$1" && pwd) id=$2 program_dir=$3
entry=$root/usr/share/applications/$id.desktop
limit=20 # seconds for each wait; a healthy start takes well under one

scratch=$(mktemp -d)
pids=() # everything this script starts and that still runs, ended by its own id
cleanup() {
    local i pid deadline
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
        # A process that ignores the polite request must not keep the test waiting for ever.
        deadline=$((SECONDS + 5))
        while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in "$scratch"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; cat "$log" >&2; }
    done
    exit 1
}

# Retries a command every tenth of a second until it succeeds or the limit has passed.
poll() {
    local deadline=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

source "$(dirname "$0")/desktop_entry.sh"

[ -f "$entry" ] || fail "no desktop entry at $entry"
exec_line=$(entry_value Exec)
wm_class=$(entry_value StartupWMClass)
[ -n "$exec_line" ] || fail "the entry has no Exec line"
[ -n "$wm_class" ] || fail "the entry has no StartupWMClass"
[[ $exec_line != *[\"\'\\]* ]] || fail "Exec '$exec_line' uses quoting, which this check does not parse"
# A menu drops the field codes when it starts the program without files.
read -r -a command <<<"$(sed -E 's/(^| )%[fFuUick]( |$)/ /g; s/%%/%/g' <<<"$exec_line")"

# The program must come from the installed tree, not from a copy elsewhere on the system.
found=$(PATH=$root/$program_dir command -v "${command[0]}" || true)
[ "$found" = "$root/$program_dir/${command[0]}" ] || fail "Exec '$exec_line' does not find the installed program"

mkdir -m 700 "$scratch/runtime" "$scratch/home"
export XDG_RUNTIME_DIR=$scratch/runtime HOME=$scratch/home
export XDG_CONFIG_HOME=$scratch/home/.config XDG_CACHE_HOME=$scratch/home/.cache
export XDG_DATA_DIRS=$root/usr/share:/usr/share

# The first free display of :60 to :69; a taken one makes Xvfb exit without reporting ready.
ready_or_gone() { [ -s "$scratch/display" ] || ! kill -0 "$1" 2>/dev/null; }
display=
for number in {60..69}; do
    Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp -displayfd 3 \
        3>"$scratch/display" 2>"$scratch/xvfb.log" &
    xvfb=$!
    poll ready_or_gone "$xvfb" || { kill "$xvfb"; fail "Xvfb :$number neither started nor gave up"; }
    if [ -s "$scratch/display" ]; then
        pids+=("$xvfb")
        display=:$number
        break
    fi
    wait "$xvfb" 2>/dev/null || true
done
[ -n "$display" ] || fail "no free display from :60 to :69"
export DISPLAY=$display

openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
pids+=($!)
# wmctrl answers once a window manager has announced itself.
poll wmctrl -m >/dev/null 2>&1 || fail "openbox did not start on $display"

PATH=$root/$program_dir:$PATH "${command[@]}" >"$scratch/tank.log" 2>&1 &
tank=$!
pids+=("$tank")

# Guards against an entry whose program does not come up, or whose window a dock cannot match
# with the entry because its class differs from StartupWMClass.
window=
shown_or_gone() {
    window=$(xdotool search --onlyvisible --class "^$wm_class\$" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] || ! kill -0 "$tank" 2>/dev/null
}
poll shown_or_gone || fail "no visible window of class '$wm_class' within ${limit}s"
[ -n "$window" ] || fail "the program ended before it showed a window of class '$wm_class'"
# xdotool matches without regard to case; docks compare the class exactly.
class=$(xprop -id "$window" WM_CLASS | sed -nE 's/^WM_CLASS\(STRING\) = "[^"]*", "([^"]*)"$/\1/p')
[ "$class" = "$wm_class" ] || fail "the window's class is '$class', the entry's StartupWMClass '$wm_class'"

# Guards against a program that hangs or fails when the player closes its window.
wmctrl -i -c "$window"
tank_gone() { ! kill -0 "$tank" 2>/dev/null; }
poll tank_gone || fail "the program did not end within ${limit}s of closing its window"
status=0
wait "$tank" || status=$?
unset 'pids[-1]'
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"

echo "started '$exec_line' from $id.desktop on $display, window $window, closed with exit code 0"

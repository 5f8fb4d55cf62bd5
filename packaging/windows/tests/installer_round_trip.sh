#!/usr/bin/env bash
# Installs Tank silently in a fresh Wine prefix and checks what a player would find: the program
# in its folder under %LOCALAPPDATA%\Programs, the Start menu shortcut, the entry in Apps &
# features, and that the installer did not start the program. Then uninstalls it silently, with
# the command that entry gives, and checks that after a restart nothing of it is left: no file,
# no shortcut, no registry value.
#   installer_round_trip.sh <tank-...-setup.exe> [<the tank.exe it must install>]
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 <installer.exe> [<tank.exe>]" >&2
    exit 2
fi
installer=$(realpath "$1")
expected_program=${2:+$(realpath "$2")}
read_shortcut="$(cd "$(dirname "$0")" && pwd)/read_shortcut.py"

work=$(mktemp -d)
export WINEPREFIX=$work/prefix HOME=$work/home WINEDEBUG=-all
# Otherwise Wine turns the shortcut into a menu entry under ~/.local.
export WINEDLLOVERRIDES=winemenubuilder.exe=d
# Silent runs open no window: no display is needed, and none is disturbed.
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"
log=$work/wine.log
watcher=
cleanup() {
    [ -z "$watcher" ] || kill "$watcher" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Wine's console programs answer with Windows' line ends.
wine_text() {
    wine "$@" 2>>"$log" | tr -d '\r'
}

# Waits until every program of the prefix has ended, the Wine server too, as after a logout;
# what still runs after a minute is ended, so that the checks after it do not wait as well.
settle() {
    if ! timeout 60 wineserver -w; then
        fail "Wine's programs still ran after a minute"
        wineserver -k 2>/dev/null || true
    fi
}

# The path under drive_c, not through dosdevices' links, so that it compares with find's.
unix_path() {
    realpath -m "$(winepath -u "$1" 2>>"$log")"
}

# The prefix's files and the player's registry, as lines that diff compares.
snapshot() {
    (cd "$WINEPREFIX/drive_c" && find . | LC_ALL=C sort) >"$work/$1.files"
    wine reg export HKCU "$(winepath -w "$work/$1.reg" 2>>"$log")" >>"$log" 2>&1
    iconv -f UTF-16 -t UTF-8 "$work/$1.reg" | tr -d '\r' >"$work/$1.registry"
}

# A value of the uninstall entry, as `reg query` prints it: the text, or 0x... for a number.
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tank'
entry_value() {
    wine_text reg query "$uninstall_key" /v "$1" | sed -n "s/^    $1    REG_[A-Z_]*    //p"
}

# Processes of this prefix that run a tank.exe; Wine shows a program's Windows command line.
# Those that end meanwhile are passed over.
tank_processes() {
    local pid
    for pid in $(pgrep -f -i '[\/]tank\.exe' || true); do
        if { tr '\0' '\n' <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX"; } 2>/dev/null; then
            { tr '\0' ' ' <"/proc/$pid/cmdline" && echo; } 2>/dev/null || true
        fi
    done
}

echo "Making a Wine prefix in $WINEPREFIX"
wineboot -i >>"$log" 2>&1
settle
local_app_data=$(wine_text cmd /c echo '%LOCALAPPDATA%')
app_data=$(wine_text cmd /c echo '%APPDATA%')
install_dir="$local_app_data\\Programs\\Tank"
install_path=$(unix_path "$install_dir")
shortcut_path=$(unix_path "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Tank.lnk")
settle
snapshot before

echo "Installing silently: $installer /S"
(while :; do tank_processes; sleep 0.02; done) >"$work/tank-runs" &
watcher=$!
status=0
wine "$installer" /S >>"$log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the installer exited with $status"
# A program the installer started shows in the meantime; settle waits for it, or ends it.
settle
kill "$watcher"
wait "$watcher" 2>/dev/null || true
watcher=
[ ! -s "$work/tank-runs" ] || fail "the installer started tank.exe: $(sort -u "$work/tank-runs")"
snapshot installed

echo "Checking the installed files"
installed=$(cd "$install_path" 2>/dev/null && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[ "$installed" = "./LICENSE.txt ./tank.exe ./uninstall.exe " ] ||
    fail "the install folder $install_dir holds '$installed'"
if [ -n "$expected_program" ] && ! cmp -s "$expected_program" "$install_path/tank.exe"; then
    fail "the installed tank.exe is not $expected_program"
fi
# Nothing beyond the folder, its parent where it was missing, and the shortcut.
expected_new=$(
    {
        for path in "$(dirname "$install_path")" "$install_path" "$install_path/LICENSE.txt" \
            "$install_path/tank.exe" "$install_path/uninstall.exe" "$shortcut_path"; do
            echo "./${path#"$WINEPREFIX/drive_c/"}"
        done
    } | LC_ALL=C sort | LC_ALL=C comm -23 - "$work/before.files"
)
new=$(LC_ALL=C comm -13 "$work/before.files" "$work/installed.files")
[ "$new" = "$expected_new" ] || fail "the install added other files than expected:
$(diff <(echo "$expected_new") <(echo "$new") || true)"

echo "Checking the Start menu shortcut"
if [ -f "$shortcut_path" ]; then
    shortcut=$(python3 "$read_shortcut" "$shortcut_path")
    expected_shortcut="target=$install_dir\\tank.exe
arguments=
working=$install_dir
icon=$install_dir\\tank.exe,0"
    # Windows compares paths without regard to case.
    [ "${shortcut,,}" = "${expected_shortcut,,}" ] || fail "the shortcut reads
$shortcut
instead of
$expected_shortcut"
else
    fail "no shortcut $shortcut_path"
fi

echo "Checking the uninstall entry $uninstall_key"
installed_kib=$(($(du -b -c "$install_path"/* | tail -1 | cut -f1) / 1024))
while IFS='|' read -r name expected; do
    value=$(entry_value "$name")
    [ "$value" = "$expected" ] || fail "$name is '$value', not '$expected'"
done <<EXPECTED
DisplayName|Tank
DisplayIcon|$install_dir\tank.exe,0
Publisher|The Tank developers
InstallLocation|$install_dir
UninstallString|"$install_dir\uninstall.exe"
QuietUninstallString|"$install_dir\uninstall.exe" /S
NoModify|0x1
NoRepair|0x1
EXPECTED
[[ "$(entry_value DisplayVersion)" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
    fail "DisplayVersion is '$(entry_value DisplayVersion)', not a version"
estimated=$(($(entry_value EstimatedSize) + 0))
if [ $((estimated - installed_kib)) -lt -1 ] || [ $((estimated - installed_kib)) -gt 1 ]; then
    fail "EstimatedSize is $estimated KiB, the folder holds $installed_kib KiB"
fi
if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tank' >>"$log" 2>&1; then
    fail "a per-user install wrote a machine-wide uninstall entry"
fi

quiet=$(entry_value QuietUninstallString)
echo "Uninstalling silently: $quiet"
program=${quiet#\"}
program=${program%%\"*}
arguments=${quiet#\""$program"\"}
status=0
# shellcheck disable=SC2086 # the arguments are words of a command line
wine "$program" $arguments >>"$log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the uninstaller exited with $status"
# The uninstaller returns at once and goes on from a copy of itself in %TEMP%.
for _ in $(seq 600); do
    [ -e "$install_path" ] || [ -e "$shortcut_path" ] || break
    sleep 0.05
done
settle
# What was in use is deleted at the next start of Windows; Wine starts anew as wineboot runs.
wineboot -r >>"$log" 2>&1
settle
snapshot after

echo "Checking that nothing is left"
diff "$work/before.files" "$work/after.files" >"$work/files.diff" ||
    fail "files differ from before the install:
$(cat "$work/files.diff")"
diff "$work/before.registry" "$work/after.registry" >"$work/registry.diff" ||
    fail "the player's registry differs from before the install:
$(cat "$work/registry.diff")"

if [ "$failures" -ne 0 ]; then
    echo "Wine's messages:" >&2
    tail -n 40 "$log" >&2
    exit 1
fi
echo "Installed and uninstalled without a trace"

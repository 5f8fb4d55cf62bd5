#!/usr/bin/env bash
# Checks the installed desktop entry and AppStream metainfo as menus and software centres read them.
# Usage: check_desktop_integration.sh <installed root, holding usr/> <application id>
#                                    <program's folder in the root, such as usr/games>
set -euo pipefail

root=$1 id=$2 program_dir=$3
entry=$root/usr/share/applications/$id.desktop
metainfo=$root/usr/share/metainfo/$id.metainfo.xml

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$(dirname "$0")/desktop_entry.sh"

[ -f "$entry" ] || fail "no desktop entry at $entry"
[ -f "$metainfo" ] || fail "no metainfo at $metainfo"

# Guards against a desktop entry that menus reject or misread.
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"

# Guards against metainfo that software centres reject.
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli rejects $metainfo"

# Guards against metainfo whose launchable names a desktop entry that the tree does not hold.
appstreamcli validate-tree --no-net --explain "$root" || fail "appstreamcli rejects the installed tree"

# Guards against a menu entry that starts a program the install does not put on the path.
read -r -a exec_words <<<"$(entry_value Exec)"
[ ${#exec_words[@]} -gt 0 ] || fail "the entry has no Exec line"
program=${exec_words[0]}
[[ $program != */* ]] || fail "Exec names a path ($program); the entry must find the program on PATH"
[ -x "$root/$program_dir/$program" ] || fail "Exec names $program, which is not installed in $program_dir"

# Guards against an icon name that the theme cannot find at the size the window's own icon has.
icon=$(entry_value Icon)
[ -n "$icon" ] || fail "the entry has no Icon"
[ -f "$root/usr/share/icons/hicolor/32x32/apps/$icon.png" ] ||
    fail "Icon=$icon, but there is no hicolor 32x32 icon of that name"
grep -q "<icon type=\"stock\">$icon</icon>" "$metainfo" ||
    fail "the metainfo names another icon than the desktop entry's $icon"

# Guards against an entry that docks cannot match with the window: the window's class is the
# program file's name.
[ "$(entry_value StartupWMClass)" = "$program" ] ||
    fail "StartupWMClass is '$(entry_value StartupWMClass)', the window's class is '$program'"

echo "desktop entry and metainfo of $id are consistent"

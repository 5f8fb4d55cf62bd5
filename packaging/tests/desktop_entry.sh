# Sourced by the packaging checks: reads a desktop entry as menus do.

# The value of a key in the [Desktop Entry] group of the file named by $entry, empty when absent.
entry_value() {
    awk -v key="$1" '
        /^\[/ { group = $0; next }
        group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$entry"
}

#include "key_characters.h"

#include <array>
#include <cstdint>

namespace widgets::web {

namespace {

struct NamedKey {
    std::string_view name;
    char character;
};

// Keys whose name is not their character but which type one, as WM_CHAR gives them.
constexpr std::array<NamedKey, 3> kNamedKeys{{
    {"Enter", '\r'},
    {"Escape", '\x1b'},
    {"Backspace", '\b'},
}};

// The one code point that `key` holds, or none when it names a key instead (or is not UTF-8).
std::int32_t singleCodePoint(std::string_view key) {
    if (key.empty()) {
        return -1;
    }
    const auto lead = static_cast<unsigned char>(key[0]);
    std::size_t length = 0;
    std::int32_t point = 0;
    if (lead < 0x80) {
        length = 1;
        point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        point = lead & 0x07;
    } else {
        return -1;
    }
    if (key.size() != length) {
        return -1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(key[i]);
        if ((next & 0xC0) != 0x80) {
            return -1;
        }
        point = (point << 6) | (next & 0x3F);
    }
    return point;
}

// Ctrl with a letter, or with [ \ ], types a control character.
char controlCharacter(std::int32_t point) {
    if (point >= 'a' && point <= 'z') {
        return static_cast<char>(point - 'a' + 1);
    }
    if (point >= 'A' && point <= 'Z') {
        return static_cast<char>(point - 'A' + 1);
    }
    if (point >= '[' && point <= ']') {
        return static_cast<char>(point - '[' + 27);
    }
    return 0;
}

} // namespace

KeyResult charactersFor(std::string_view key, unsigned modifiers) {
    const bool altGraph = (modifiers & kAltGraph) != 0;
    // Alt and the system key's combinations are the browser's and the desktop's (Alt+F4, menus).
    if ((modifiers & kMeta) != 0 || ((modifiers & kAlt) != 0 && !altGraph)) {
        return {};
    }
    const bool control = (modifiers & kControl) != 0 && !altGraph;
    if (key == "Tab") {
        // Tab would move the focus, and there is nothing else to move it to: it stays with the
        // game and types nothing. Ctrl+Tab switches the browser's tabs.
        return {"", !control};
    }
    // Ctrl+Enter types a line feed, as on Windows.
    if (key == "Enter" && control) {
        return {"\n", false};
    }
    for (const NamedKey& named : kNamedKeys) {
        if (key == named.name) {
            return {std::string(1, named.character), !control};
        }
    }
    const std::int32_t point = singleCodePoint(key);
    if (point < 0) {
        return {}; // arrows, function keys, modifiers, dead keys and composition type nothing
    }
    if (control) {
        // The control character reaches the game, and the browser keeps its shortcut
        // (Ctrl+W, Ctrl+T, zoom) where it lets the page see the key at all.
        const char character = controlCharacter(point);
        return {character != 0 ? std::string(1, character) : std::string(), false};
    }
    // Kept from the browser, so that the space does not scroll and "/" does not search.
    return {std::string(1, point <= 0xFF ? static_cast<char>(point) : '?'), true};
}

} // namespace widgets::web

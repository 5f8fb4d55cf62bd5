#pragma once

#include <string>
#include <string_view>

namespace widgets::web {

enum Modifier : unsigned {
    kShift = 1,
    kControl = 2,
    kAlt = 4,
    kMeta = 8,
    // AltGr, which types characters of its own, as a plain key does.
    kAltGraph = 16,
};

// What one keydown gives the game: the 8-bit characters it types (Tab, Alt and the browser's own
// command keys give none), and whether the page keeps the key from the browser.
struct KeyResult {
    std::string characters;
    bool keptFromBrowser = false;
    friend bool operator==(const KeyResult&, const KeyResult&) = default;
};

// `key` is the event's key value in UTF-8: one character, or a name such as "Enter".
KeyResult charactersFor(std::string_view key, unsigned modifiers);

} // namespace widgets::web

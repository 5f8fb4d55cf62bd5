#include "widgets/web/key_characters.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace widgets::web {
namespace {

struct Case {
    const char* name;
    const char* key; // the keydown's key value, in UTF-8
    unsigned modifiers;
    std::string characters;
    bool keptFromBrowser;
};

void expectEach(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(charactersFor(c.key, c.modifiers), (KeyResult{c.characters, c.keptFromBrowser}));
    }
}

// Guards the characters that reach the game as Windows' WM_CHAR gives them: typed characters
// and Enter, Escape and Backspace, all kept from the browser so that space cannot scroll the page.
TEST(KeyCharacters, TypedCharactersReachTheGameAndAreKeptFromTheBrowser) {
    expectEach({
        {"w", "w", 0, "w", true},
        {"Shift+W", "W", kShift, "W", true},
        {"space", " ", 0, " ", true},
        {"digit", "5", 0, "5", true},
        {"slash, which would search the page", "/", 0, "/", true},
        {"Enter", "Enter", 0, "\r", true},
        {"Shift+Enter", "Enter", kShift, "\r", true},
        {"Escape", "Escape", 0, "\x1b", true},
        {"Backspace", "Backspace", 0, "\b", true},
    });
}

// Guards Ctrl: a letter gives its control character (1 to 26) whatever Shift does, and the
// browser keeps the key for its own shortcut (Ctrl+W, Ctrl+T, Ctrl+Plus).
TEST(KeyCharacters, CtrlLettersGiveControlCharactersAndLeaveTheKeyToTheBrowser) {
    expectEach({
        {"Ctrl+a", "a", kControl, "\x01", false},
        {"Ctrl+w", "w", kControl, "\x17", false},
        {"Ctrl+z", "z", kControl, "\x1a", false},
        {"Ctrl+Shift+A", "A", kControl | kShift, "\x01", false},
        {"Ctrl+Shift+Z", "Z", kControl | kShift, "\x1a", false},
        {"Ctrl+[", "[", kControl, "\x1b", false},
        {"Ctrl+]", "]", kControl, "\x1d", false},
        {"Ctrl+5", "5", kControl, "", false},
        {"Ctrl+plus, the browser's zoom", "+", kControl, "", false},
        {"Ctrl+e acute", "\xC3\xA9", kControl, "", false},
        {"Ctrl+Enter, a line feed as on Windows", "Enter", kControl, "\n", false},
    });
}

// Guards the keys that are never the game's: Alt and the system key with anything, named keys
// (arrows, function keys, modifiers alone), which stay the browser's (F5, F11, F12).
TEST(KeyCharacters, AltMetaAndNamedKeysGiveNothingAndStayTheBrowsers) {
    expectEach({
        {"Alt+w", "w", kAlt, "", false},
        {"Alt+Shift+W", "W", kAlt | kShift, "", false},
        {"Alt+Enter", "Enter", kAlt, "", false},
        {"Alt+Tab", "Tab", kAlt, "", false},
        {"Ctrl+Alt+w", "w", kControl | kAlt, "", false},
        {"Meta+w", "w", kMeta, "", false},
        {"Meta+AltGr @", "@", kMeta | kAltGraph, "", false},
        {"ArrowUp", "ArrowUp", 0, "", false},
        {"F5", "F5", 0, "", false},
        {"F12", "F12", 0, "", false},
        {"Delete", "Delete", 0, "", false},
        {"Shift alone", "Shift", kShift, "", false},
        {"a dead key", "Dead", 0, "", false},
        {"Unidentified", "Unidentified", 0, "", false},
    });
}

// Guards AltGr, which types characters of its own on many layouts: it passes as a plain key,
// also where the browser reports it as Ctrl+Alt as well (Windows).
TEST(KeyCharacters, AltGrCharactersPassAsPlainKeys) {
    expectEach({
        {"AltGr @", "@", kAltGraph, "@", true},
        {"AltGr @ as Ctrl+Alt", "@", kAltGraph | kControl | kAlt, "@", true},
        {"AltGr Enter", "Enter", kAltGraph, "\r", true},
        {"AltGr euro, beyond Latin-1", "\xE2\x82\xAC", kAltGraph, "?", true},
    });
}

// Guards Tab: it types nothing but stays with the game (the focus has nowhere else to go), while
// Ctrl+Tab switches the browser's tabs.
TEST(KeyCharacters, TabTypesNothingButKeepsTheFocus) {
    expectEach({
        {"Tab", "Tab", 0, "", true},
        {"Shift+Tab", "Tab", kShift, "", true},
        {"Ctrl+Tab", "Tab", kControl, "", false},
        {"Ctrl+Shift+Tab", "Tab", kControl | kShift, "", false},
    });
}

// Guards the 8-bit character set: Latin-1 arrives as its own byte, anything beyond as '?', as
// Windows' ANSI code page gives it, and bytes that are no UTF-8 character give nothing.
TEST(KeyCharacters, LatinOneIsOneByteBeyondItAQuestionMarkAndBrokenTextNothing) {
    expectEach({
        {"e acute", "\xC3\xA9", 0, "\xE9", true},
        {"y diaeresis, the last of Latin-1", "\xC3\xBF", kShift, "\xFF", true},
        {"no-break space, the first two-byte one", "\xC2\xA0", 0, "\xA0", true},
        {"A macron, the first beyond Latin-1", "\xC4\x80", 0, "?", true},
        {"zhe", "\xD0\xB6", 0, "?", true},
        {"euro sign", "\xE2\x82\xAC", 0, "?", true},
        {"an emoji, four bytes", "\xF0\x9F\x98\x80", 0, "?", true},
        {"empty", "", 0, "", false},
        {"a lead byte alone", "\xC3", 0, "", false},
        {"a continuation byte alone", "\x80", 0, "", false},
        {"a lead byte before ASCII", "\xC3(", 0, "", false},
        {"a three-byte character cut short", "\xE2\x82", 0, "", false},
        {"a byte no UTF-8 has", "\xFF", 0, "", false},
        {"a character and a broken byte", "a\x80", 0, "", false},
    });
}

} // namespace
} // namespace widgets::web

/*
 * Feeds a table of key presses to charactersFor, one call per row, passing the key code, the
 * modifiers and the text of the key event, and compares the returned bytes with the row's last
 * column. An empty expected string means the press gives the game nothing. Rows share no state, so
 * their order does not matter.
 */
#include "widgets/qt/key_characters.h"

#include <gtest/gtest.h>

namespace widgets::qt {
namespace {

// Guards the key translation: what reaches the game, Tab and Alt excluded, Latin-1 kept.
TEST(KeyCharacters, EachKeyGivesWhatTheGameExpects) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::string expected;
    };
    // Neither the key code nor the text is enough alone. Key_W without modifiers gives "w" or "W"
    // by its text, while Ctrl+A with empty text must still give 0x01, the letter's place in the
    // alphabet (Z is 26, 0x1a). "\xe9" is one Latin-1 byte, not two of UTF-8, and U+0436 has no
    // Latin-1 byte, hence "?".
    const Case cases[] = {
        {"w", Qt::Key_W, Qt::NoModifier, "w", "w"},
        {"Shift+W", Qt::Key_W, Qt::ShiftModifier, "W", "W"},
        {"Caps Lock w", Qt::Key_W, Qt::NoModifier, "W", "W"},
        {"space", Qt::Key_Space, Qt::NoModifier, " ", " "},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", "\r"},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", "\r"},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", "\x1b"},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", "\b"},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, "\x17", "\x17"},
        {"Ctrl+A without text", Qt::Key_A, Qt::ControlModifier, "", "\x01"},
        {"Ctrl+Z without text", Qt::Key_Z, Qt::ControlModifier, "", "\x1a"},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", ""},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", ""},
        {"Alt+W", Qt::Key_W, Qt::AltModifier, "w", ""},
        {"Alt+Shift+W", Qt::Key_W, Qt::AltModifier | Qt::ShiftModifier, "W", ""},
        {"Left", Qt::Key_Left, Qt::NoModifier, "", ""},
        {"F1", Qt::Key_F1, Qt::NoModifier, "", ""},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", ""},
        {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, "", ""},
        {"e acute", Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xe9)), "\xe9"},
        {"zhe", 0x416, Qt::NoModifier, QString(QChar(0x436)), "?"},
        {"two characters", Qt::Key_unknown, Qt::NoModifier, "ab", "ab"},
        {"digit", Qt::Key_5, Qt::NoModifier, "5", "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(charactersFor(c.key, c.modifiers, c.text), c.expected) << c.name;
    }
}

} // namespace
} // namespace widgets::qt

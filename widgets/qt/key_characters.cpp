#include "key_characters.h"

namespace widgets::qt {

namespace {

// Keys whose text on X11 is a control character although they type nothing.
bool typesNothing(int key) {
    switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Insert:
        return true;
    default:
        return key >= Qt::Key_F1 && key <= Qt::Key_F35;
    }
}

} // namespace

std::string charactersFor(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // X11 delivers Alt+W as "w" with the Alt modifier and Tab as "\t": filter by key and
    // modifiers, never by the text alone.
    if (modifiers.testFlag(Qt::AltModifier)) {
        return {};
    }
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        !modifiers.testFlag(Qt::ControlModifier)) {
        return {};
    }
    if (typesNothing(key)) {
        return {};
    }
    std::string characters;
    for (const QChar c : text) {
        const char16_t unicode = c.unicode();
        characters.push_back(unicode <= 0xFF ? static_cast<char>(unicode) : '?');
    }
    // Some keymaps give Ctrl+letter no text; the character is still the letter's control code.
    if (characters.empty() && modifiers.testFlag(Qt::ControlModifier) && key >= Qt::Key_A &&
        key <= Qt::Key_Z) {
        characters.push_back(static_cast<char>(key - Qt::Key_A + 1));
    }
    return characters;
}

} // namespace widgets::qt

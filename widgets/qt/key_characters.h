#pragma once

#include <QString>
#include <Qt>

#include <string>

namespace widgets::qt {

// The 8-bit characters that one key press gives the game, in order: none for Tab, for anything
// typed with Alt held and for keys that type nothing (arrows, function keys, modifiers alone).
// Latin-1 characters pass as they are; anything beyond Latin-1 becomes "?".
std::string charactersFor(int key, Qt::KeyboardModifiers modifiers, const QString& text);

} // namespace widgets::qt

#pragma once

#include <optional>

namespace widgets::win32 {

// The 8-bit character that one WM_CHAR gives the game: a UTF-16 code unit up to 0xFF as it is,
// any other as "?" (so a character beyond the Basic Multilingual Plane, which comes as two
// messages, gives two), and none for Tab unless Ctrl is held: the window takes Tab for moving
// the focus, and has nothing to move it to.
std::optional<char> characterFor(char16_t unit, bool controlDown);

} // namespace widgets::win32

#include "key_characters.h"

namespace widgets::win32 {

std::optional<char> characterFor(char16_t unit, bool controlDown) {
    if (unit == u'\t' && !controlDown) {
        return std::nullopt;
    }
    return unit <= 0xFF ? static_cast<char>(unit) : '?';
}

} // namespace widgets::win32

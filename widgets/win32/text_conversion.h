#pragma once

#include <string>
#include <string_view>

namespace widgets::win32 {

// The components speak UTF-8, Win32's wide functions UTF-16. Ill-formed input gives U+FFFD
// where it goes wrong.
std::wstring toUtf16(std::string_view text);
std::string toUtf8(std::wstring_view text);

} // namespace widgets::win32

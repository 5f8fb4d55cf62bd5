#pragma once

#include <optional>
#include <string>

namespace widgets::qt {

// Opens and closes a connection the way Qt's platform plugin would, so that a display that is
// not there is told in one line instead of Qt's abort. Each returns that line, or nothing when
// the display answers.
std::optional<std::string> openX11Display(const std::optional<std::string>& display);
std::optional<std::string> openWaylandDisplay(const std::optional<std::string>& waylandDisplay);

} // namespace widgets::qt

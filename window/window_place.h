#pragma once

#include <QString>

namespace window {

// Whether the window can learn its place on the screen. A Wayland compositor keeps a window's
// place to itself (Qt reports a made-up one), so there the window's Left and Top read 0.
bool windowPlaceKnown(const QString& platformName);

} // namespace window

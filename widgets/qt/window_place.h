#pragma once

#include <QString>

namespace widgets::qt {

// Whether the desktop lets a window learn and choose its place on the screen. A Wayland
// compositor keeps it to itself (Qt reports a made-up one): there the window's Left and Top
// read 0 in every state.
enum class FramePlacement { onScreen, keptByCompositor };
FramePlacement framePlacementOf(const QString& platformName);

} // namespace widgets::qt

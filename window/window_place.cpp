/*
 * Chooses the frame placement by the platform name's prefix, so "wayland-egl" counts as Wayland
 * too.
 */
#include "window_place.h"

namespace window {

FramePlacement framePlacementOf(const QString& platformName) {
    return platformName.startsWith(QLatin1String("wayland")) ? FramePlacement::keptByCompositor
                                                             : FramePlacement::onScreen;
}

} // namespace window

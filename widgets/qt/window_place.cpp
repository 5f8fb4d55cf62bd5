/*
 * Judges by the start of the platform name alone, so "wayland-egl" matches too and "xcb" gives
 * onScreen.
 */
#include "window_place.h"

namespace widgets::qt {

FramePlacement framePlacementOf(const QString& platformName) {
    return platformName.startsWith(QLatin1String("wayland")) ? FramePlacement::keptByCompositor
                                                             : FramePlacement::onScreen;
}

} // namespace widgets::qt

#include "window_place.h"

namespace window {

bool windowPlaceKnown(const QString& platformName) {
    return !platformName.startsWith(QLatin1String("wayland"));
}

} // namespace window

/*
 * Converts the icon design to Qt images at its own and at larger sizes; applicationIcon needs a
 * live application object, since it makes pixmaps.
 */
#include "application_icon.h"

#include "picture_image.h"

#include "sprites/icon_design.h"

namespace widgets::qt {

QImage iconImage() {
    return toImage(sprites::iconDesign());
}

QImage largeIconImage(int scale) {
    return toImage(
        sprites::iconDesignAtSize(sprites::iconDesign(), sprites::kIconDesignSize * scale));
}

QIcon applicationIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(iconImage()));
    icon.addPixmap(QPixmap::fromImage(largeIconImage(2)));
    return icon;
}

} // namespace widgets::qt

#pragma once

#include "components/widget_set.h"
#include "sprites/picture.h"

#include <QImage>

namespace widgets::qt {

// The picture as Qt draws and saves it, pixel for pixel.
QImage toImage(const sprites::Picture& picture);

// A picture made ready for the window to copy.
class QtPicture final : public components::NativePicture {
public:
    explicit QtPicture(const sprites::Picture& picture)
        : NativePicture({picture.width, picture.height}), image_(toImage(picture)) {}

    const QImage& image() const { return image_; }

private:
    QImage image_;
};

} // namespace widgets::qt

/*
 * Copies a picture's red, green and blue into a 32-bit QImage of the same size, one pixel at a
 * time, without transparency.
 */
#include "picture_image.h"

namespace widgets::qt {

QImage toImage(const sprites::Picture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const sprites::Rgb& pixel = picture.at(x, y);
            image.setPixel(x, y, qRgb(pixel.r, pixel.g, pixel.b));
        }
    }
    return image;
}

} // namespace widgets::qt

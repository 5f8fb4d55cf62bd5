#pragma once

#include "sprites/picture.h"

#include <QImage>

namespace window {

// The picture as Qt draws and saves it, pixel for pixel.
QImage toImage(const sprites::Picture& picture);

} // namespace window

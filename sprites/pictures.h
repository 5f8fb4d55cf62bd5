#pragma once

#include "sprites/picture.h"
#include "sprites/picture_names.h"

namespace sprites {

// Paints the base pictures from their role maps and turns the others from them.
Picture makePicture(PictureName name);

} // namespace sprites

#pragma once

#include "sprites/artwork.h"
#include "sprites/picture.h"

namespace sprites {

// Throws std::logic_error for a letter of the map that has no role colour.
Picture paint(const Artwork& art);

} // namespace sprites

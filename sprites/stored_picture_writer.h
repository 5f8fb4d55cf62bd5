#pragma once

#include "sprites/picture.h"

#include <cstdint>
#include <vector>

namespace sprites {

// A complete .bmp file of the picture.
std::vector<std::uint8_t> encodeBitmap(const Picture& picture);

// The bitmap behind its class name and size, as a sprite's stored picture carries it.
std::vector<std::uint8_t> encodeStoredPicture(const Picture& picture);

} // namespace sprites

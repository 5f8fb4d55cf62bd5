#pragma once

#include "sprites/picture.h"

#include <cstdint>
#include <vector>

namespace sprites {

// A 24-bit PNG file of the picture. The pixels are stored, not compressed: the files are only
// for people to look at, and a stored deflate stream needs no compressor.
std::vector<std::uint8_t> encodePng(const Picture& picture);

} // namespace sprites

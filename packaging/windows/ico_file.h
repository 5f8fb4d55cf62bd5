#pragma once

#include "sprites/picture.h"

#include <cstdint>
#include <vector>

namespace packaging::windows {

// A Windows icon file holding the given square, opaque images in their order: those below
// 256 pixels as 32-bit bitmaps, the 256 one as a PNG, the form Windows asks for at that size.
std::vector<std::uint8_t> icoFile(const std::vector<sprites::Picture>& images);

// An 8-bit RGBA PNG of the picture, opaque.
std::vector<std::uint8_t> pngFile(const sprites::Picture& picture);

} // namespace packaging::windows

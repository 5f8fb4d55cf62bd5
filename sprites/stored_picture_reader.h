#pragma once

#include "sprites/picture.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace sprites {

// A stored picture that cannot be used; the message names the picture and the fault.
class PictureError : public std::runtime_error {
public:
    PictureError(std::string_view picture, std::string_view fault);
};

// Reads the stored picture of the sprite `name` ("tan1" .. "bu4") and checks every field it
// relies on, the picture's size included. Throws PictureError and never reads past `block`.
Picture readStoredPicture(std::string_view name, std::span<const std::uint8_t> block);

} // namespace sprites

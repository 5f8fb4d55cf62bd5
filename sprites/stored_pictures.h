#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace sprites {

// The stored picture of the sprite `name` ("tan1" .. "bu4"), built into the program; empty for
// any other name. Read it with readStoredPicture.
std::optional<std::span<const std::uint8_t>> storedPicture(std::string_view name);

} // namespace sprites

#pragma once

#include "sprites/picture.h"

#include <cstdint>

namespace sprites {

enum class Turn : std::uint8_t { halfTurn, quarterLeft, quarterRight, flipTopBottom };

// quarterLeft turns by 90 degrees counter-clockwise, quarterRight clockwise, as seen on the screen.
Picture turned(const Picture& base, Turn turn);

} // namespace sprites

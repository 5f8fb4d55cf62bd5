#pragma once

#include <array>
#include <cstdint>

namespace game {

// The order of the keyboard handler's sections, and of the numbers in the sprites' names.
enum class Direction : std::uint8_t { up, down, left, right };

inline constexpr std::array<Direction, 4> kDirections{Direction::up, Direction::down,
                                                      Direction::left, Direction::right};

constexpr std::size_t indexOf(Direction direction) {
    return static_cast<std::size_t>(direction);
}

} // namespace game

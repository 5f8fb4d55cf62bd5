#pragma once

#include "box.h"
#include "direction.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

// The sprites in stored order, which is also the stacking order from bottom to top.
enum class SpriteName : std::uint8_t { tan1, tan3, tan2, tan4, bu4, bu1, bu2, bu3 };

struct StoredSprite {
    SpriteName name;
    std::string_view text;
    Box bounds; // at 96 pixels per inch
};

inline constexpr std::array<StoredSprite, 8> kStoredSprites{{
    {SpriteName::tan1, "tan1", {8, 56, 41, 41}},
    {SpriteName::tan3, "tan3", {152, 56, 41, 41}},
    {SpriteName::tan2, "tan2", {104, 56, 41, 41}},
    {SpriteName::tan4, "tan4", {256, 80, 41, 41}},
    {SpriteName::bu4, "bu4", {400, 248, 17, 9}},
    {SpriteName::bu1, "bu1", {40, 216, 9, 17}},
    {SpriteName::bu2, "bu2", {120, 192, 9, 17}},
    {SpriteName::bu3, "bu3", {360, 160, 17, 9}},
}};

constexpr std::size_t indexOf(SpriteName name) {
    return static_cast<std::size_t>(name);
}

// Everything that belongs to one direction, in the keyboard handler's section order.
struct DirectionParts {
    Direction direction;
    std::string_view flag;
    SpriteName tank;
    SpriteName shell;
    std::string_view timer;
    std::string_view tickHandler;
};

inline constexpr std::array<DirectionParts, 4> kDirectionParts{{
    {Direction::up, "gore", SpriteName::tan1, SpriteName::bu1, "Tgore", "TgoreTimer"},
    {Direction::down, "dole", SpriteName::tan2, SpriteName::bu2, "Tdole", "TdoleTimer"},
    {Direction::left, "levo", SpriteName::tan3, SpriteName::bu3, "Tlevo", "TlevoTimer"},
    {Direction::right, "desno", SpriteName::tan4, SpriteName::bu4, "Tdesno", "TdesnoTimer"},
}};

constexpr const DirectionParts& partsOf(Direction direction) {
    return kDirectionParts[indexOf(direction)];
}

// The timers in stored order; all start off with a period of 1 ms.
inline constexpr std::array<Direction, 4> kStoredTimerOrder{Direction::right, Direction::left,
                                                            Direction::up, Direction::down};
inline constexpr bool kStoredTimerEnabled = false;
inline constexpr std::int32_t kStoredTimerInterval = 1;

} // namespace game

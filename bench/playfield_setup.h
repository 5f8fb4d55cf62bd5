#pragma once

#include "game/playfield.h"

#include <array>
#include <string_view>

namespace bench {

struct FacingCase {
    game::Direction facing;
    std::string_view name;
    char key; // the key that turns the tank this way
};

inline constexpr std::array<FacingCase, 4> kFacings{{
    {game::Direction::up, "up", 'w'},
    {game::Direction::down, "down", 's'},
    {game::Direction::left, "left", 'a'},
    {game::Direction::right, "right", 'd'},
}};

struct KeyCase {
    char key;
    std::string_view name;
};

// The game's five keys and one that it only reads.
inline constexpr std::array<KeyCase, 6> kKeys{{
    {'w', "w"},
    {'a', "a"},
    {'s', "s"},
    {'d', "d"},
    {' ', "space"},
    {'x', "other"},
}};

// Well inside the smallest window the benchmarks use, so that no key or short flight brings up
// a scroll bar.
inline constexpr std::int32_t kHomeLeft = 400;
inline constexpr std::int32_t kHomeTop = 300;

// The start state with the tank at home, turned to face one way with no second flag left set:
// the start state faces up, and the first section that a turn reaches clears the other flags.
inline bool faceSteadily(game::Playfield& playfield, const FacingCase& facing) {
    playfield.FormCreate();
    for (game::Sprite* tank :
         {&playfield.tan1, &playfield.tan2, &playfield.tan3, &playfield.tan4}) {
        tank->setLeft(kHomeLeft);
        tank->setTop(kHomeTop);
    }
    playfield.FormKeyPress(facing.key);
    int flagsSet = 0;
    for (std::uint8_t flag : playfield.state().flags) {
        flagsSet += flag;
    }
    return flagsSet == 1 && playfield.state().flags[game::indexOf(facing.facing)] == 1;
}

} // namespace bench

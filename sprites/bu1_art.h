#pragma once

#include "sprites/artwork.h"

#include <array>

namespace sprites {

// The shell with its point up, symmetric about column 4; the other three are turned from it.
inline constexpr RoleMap kBu1Map{R"(
    012345678
00  .........
01  ....o....
02  ...oro...
03  ..orrro..
04  ..orcro..
05  .orcccro.
06  .orcccro.
07  .orcccro.
08  .orcccro.
09  .orcccro.
10  .orcccro.
11  .orcccro.
12  .orcccro.
13  .orcccro.
14  .orcccro.
15  .orrrrro.
16  .ooooooo.
17  .........
)",
                                 9, 18};

inline constexpr Rgb kBu1Background{207, 207, 207};
// The turned shells were stored with a slightly lighter background.
inline constexpr Rgb kTurnedShellBackground{210, 210, 210};

inline constexpr std::array<RoleColour, 4> kBu1Roles{{
    {'.', kBu1Background},
    {'o', {72, 72, 72}}, // outline
    {'r', {87, 87, 87}}, // inner ring
    {'c', {98, 98, 98}}, // core
}};

inline constexpr Artwork kBu1Art{kBu1Map, kBu1Roles};

} // namespace sprites

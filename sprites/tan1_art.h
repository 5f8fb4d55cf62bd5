#pragma once

#include "sprites/artwork.h"

#include <array>

namespace sprites {

// The tank with its barrel pointing up; symmetric about column 20. The other three tank
// pictures are turned from this one.
inline constexpr RoleMap kTan1Map{R"(
    0         1         2         3         4
    01234567890123456789012345678901234567890
00  ....-kkkkkk-....-kkkkkkk-....-kkkkkk-....
01  ...-okddddo-....-omgggmo-....-oddddko-...
02  ..-okdmmmdo------oghhhgo------odmmmdko-..
03  .-okdmmmmdkooooookghbhgkooooookdmmmmdko-.
04  .-odmmggmdomggggmoghbhgomggggmodmggmmdo-.
05  -okdmmggmdoghhhhgoghbhgoghhhhgodmggmmdko-
06  -odmmmmmmdoghbbbloghbhgolbbbhgodmmmmmmdo-
07  kkddddddddoghbbbloghbhgolbbbhgoddddddddkk
08  kkkkkkkkkkkghbbbloghbhgolbbbhgkkkkkkkkkkk
09  kdddddddddoghbbbloghbhgolbbbhgodddddddddk
10  kdmmmmmmmdoghbbbloghbhgolbbbhgodmmmmmmmdk
11  kdmgggggmdoghbbbloghhhgolbbbhgodmgggggmdk
12  kdmgggggmdoghbbbgomgggmogbbbhgodmgggggmdk
13  kdmgggggmdoghbbgokoooookogbbhgodmgggggmdk
14  kdmmmmmmmdoghbgokdddddddkogbhgodmmmmmmmdk
15  kdddddddddoghlokdmmmmmmmdkolhgodddddddddk
16  kkkkkkkkkkkghlodmmgggggmmdolhgkkkkkkkkkkk
17  kdddddddddoghlodmgggggggmdolhgodddddddddk
18  kdmmmmmmmdoghlodmgggggggmdolhgodmmmmmmmdk
19  kdmgggggmdoghlodmgggggggmdolhgodmgggggmdk
20  kdmgggggmdoghlodmgggggggmdolhgodmgggggmdk
21  kdmgggggmdoghlodmgggggggmdolhgodmgggggmdk
22  kdmmmmmmmdoghlodmgggggggmdolhgodmmmmmmmdk
23  kdddddddddoghlodmgggggggmdolhgodddddddddk
24  kkkkkkkkkkkghlodmgggggggmdolhgkkkkkkkkkkk
25  kdddddddddoghlodmgggggggmdolhgodddddddddk
26  kdmmmmmmmdoghlodmgggggggmdolhgodmmmmmmmdk
27  kdmgggggmdoghlodmmgggggmmdolhgodmgggggmdk
28  kdmgggggmdoghlokdmmmmmmmdkolhgodmgggggmdk
29  kdmgggggmdoghbgokdddddddkogbhgodmgggggmdk
30  kdmmmmmmmdoghbbgooooooooogbbhgodmmmmmmmdk
31  kdddddddddoghbbblllllllllbbbhgodddddddddk
32  kkkkkkkkkkkghbbbbbbbbbbbbbbbhgkkkkkkkkkkk
33  kkddddddddoghbbbbbbbbbbbbbbbhgoddddddddkk
34  -odmmmmmmdoghbbbbbbbbbbbbbbbhgodmmmmmmdo-
35  -okdmmggmdoghhhhhhhhhhhhhhhhhgodmggmmdko-
36  .-odmmggmdomgggggggggggggggggmodmggmmdo-.
37  .-okdmmmmdkoooooooooooooooooookdmmmmdko-.
38  ..-okdmmmdo-------------------odmmmdko-..
39  ...-okddddo-.................-oddddko-...
40  ....-kkkkkk-.................-kkkkkk-....
)",
                                  41, 41};

// Each role's colour where the places below do not give it another shade.
inline constexpr std::array<RoleColour, 10> kTan1Roles{{
    {'.', {201, 208, 198}}, // background
    {'-', {167, 173, 165}}, // soft rim between background and outline
    {'k', {0, 21, 0}},      // darkest outline: outer edges, muzzle, corners where outlines meet
    {'o', {0, 54, 0}},      // outline: seams between hull and tracks, tracks' rounded corners
    {'d', {0, 113, 0}},     // dark green: outer ring of track links and turret
    {'m', {0, 161, 0}},     // middle green: second ring, shaded barrel ends, hull edge corners
    {'g', {0, 173, 0}},     // green: hull rims and barrel stripes
    {'l', {42, 212, 42}},   // hull shade along turret and barrel
    {'h', {8, 230, 8}},     // hull green
    {'b', {50, 254, 50}},   // highlight band inside the hull
}};

// Where a role changes shade with the part of the tank it belongs to.
inline constexpr Region kLeftTrack{0, 10, 0, 40};
inline constexpr Region kRightTrack{30, 40, 0, 40};
inline constexpr Region kBarrel{17, 23, 0, 12};
inline constexpr Region kTurret{14, 26, 13, 30};

inline constexpr std::array<PlaceColour, 10> kTan1Places{{
    // Inside the tracks between the end links every darkest pixel lies on a separator row.
    {'k', {1, 10, 8, 32}, {0, 42, 0}},
    {'k', {30, 39, 8, 32}, {0, 42, 0}},
    {'o', kBarrel, {8, 75, 8}},
    {'o', kTurret, {8, 63, 8}},
    {'o', {11, 29, 3, 3}, {33, 68, 33}},   // hull's top edge
    {'o', {11, 29, 37, 37}, {33, 68, 33}}, // hull's bottom edge
    // All green of the tracks is link cores, the end links' small ones included.
    {'g', kLeftTrack, {0, 182, 0}},
    {'g', kRightTrack, {0, 182, 0}},
    {'g', {17, 23, 16, 27}, {0, 182, 0}}, // turret core
    {'b', kBarrel, {34, 247, 34}},        // barrel's centre line
}};

// The rim is darkest where it shares an edge with the darkest outline: beside the muzzle, the
// tracks' ends and the tracks' outer edges. Along the rounded corners it touches the darkest
// outline only diagonally and keeps the lighter shade, which softens the curve.
inline constexpr std::array<TouchColour, 1> kTan1Touches{{{'-', 'k', {139, 144, 136}}}};

inline constexpr Artwork kTan1Art{kTan1Map, kTan1Roles, kTan1Places, kTan1Touches};

} // namespace sprites

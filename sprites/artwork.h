#pragma once

#include "sprites/rgb.h"
#include "sprites/role_map.h"

#include <span>

namespace sprites {

// Columns left..right and rows top..bottom, both inclusive.
struct Region {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    constexpr bool contains(int x, int y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

// The colour of a role wherever no place or neighbour rule below says otherwise.
struct RoleColour {
    char letter;
    Rgb colour;
};

// A role that has its own shade in one part of the picture.
struct PlaceColour {
    char letter;
    Region region;
    Rgb colour;
};

// A role that takes another shade where it shares an edge with a pixel of another role.
struct TouchColour {
    char letter;
    char touching;
    Rgb colour;
};

// Everything needed to paint a picture: its role map and how each role is coloured. Place rules
// come first (the first that matches wins), then touch rules, then the role's own colour.
struct Artwork {
    RoleMap map;
    std::span<const RoleColour> roles;
    std::span<const PlaceColour> places = {};
    std::span<const TouchColour> touches = {};
};

} // namespace sprites

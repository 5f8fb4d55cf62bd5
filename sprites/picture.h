#pragma once

#include "sprites/rgb.h"

#include <vector>

namespace sprites {

// A 24-bit picture as seen on the screen: rows from the top, pixels from the left.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    static Picture filled(int width, int height, Rgb colour);

    // Both throw std::out_of_range outside the picture.
    const Rgb& at(int x, int y) const;
    Rgb& at(int x, int y);

    friend bool operator==(const Picture&, const Picture&) = default;
};

} // namespace sprites

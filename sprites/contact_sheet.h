#pragma once

#include "sprites/picture.h"

#include <span>

namespace sprites {

struct SheetLayout {
    int scale = 8;                 // screen pixels per picture pixel
    int gap = 16;                  // between pictures and around them, unscaled
    Rgb background{112, 112, 112}; // darker than every picture's own grey, so edges show
};

// The pictures enlarged side by side from left to right, top-aligned.
Picture contactSheet(std::span<const Picture> pictures, const SheetLayout& layout);

} // namespace sprites

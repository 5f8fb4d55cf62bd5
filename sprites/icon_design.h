#pragma once

#include "picture.h"

namespace sprites {

inline constexpr int kIconDesignSize = 32;

// The program's icon: the tank facing up, 32 × 32, each pixel the colour of the classic 16
// nearest to the tank's pixel under its centre.
Picture iconDesign();

// The design at another size: each pixel is the design's pixel under its centre, so an
// enlargement by a whole factor shows every design pixel as a square.
Picture iconDesignAtSize(const Picture& design, int size);

} // namespace sprites

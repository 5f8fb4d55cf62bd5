#pragma once

#include "game/box.h"
#include "widget_set.h"

#include <span>

namespace components {

// Rectangles of client pixels, computed in 64 bits where a sprite's box takes part, because
// any 32-bit position is valid.

inline bool isEmpty(const game::Box& rect) {
    return rect.Width <= 0 || rect.Height <= 0;
}

// The part of a box that lies inside an area at the origin.
game::Box visiblePart(const game::Box& box, Size area);

// Whether two non-empty rectangles cover exactly their bounding rectangle together: side by side
// or overlapping in the same rows, or in the same columns.
bool formsOneRectangle(const game::Box& a, const game::Box& b);

// The bounding rectangle of two rectangles inside the client area.
game::Box united(const game::Box& a, const game::Box& b);

// Whether a rectangle meets any rectangle of a region.
bool meets(std::span<const game::Box> region, const game::Box& rect);

} // namespace components

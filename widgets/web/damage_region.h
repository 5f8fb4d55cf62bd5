#pragma once

#include "game/box.h"

#include <vector>

namespace widgets::web {

// Adds a rectangle to a damaged region kept as rectangles that do not overlap: where it meets
// some, they become the one rectangle round them all. A region grows by a few boxes a handler, so
// a little more repainted is cheaper than cutting rectangles into pieces.
void addDamage(std::vector<game::Box>& region, game::Box rect);

} // namespace widgets::web

#pragma once

#include "image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

enum class Kind { tank, shell };
enum class Facing { up, down, left, right };

// One picture of the game found on the screen: which one, and its sprite box.
struct Found {
    Kind kind;
    Facing facing;
    Rect box;

    friend bool operator==(const Found&, const Found&) = default;
};

// Everything a screenshot of the client area showed.
struct Scene {
    std::vector<Found> sprites;   // top of the stacking order first
    std::uint32_t background = 0; // the commonest colour
    int strayPixels = 0;          // neither background nor inside a found box
    Rect strayBounds;             // around the stray pixels

    std::vector<Found> ofKind(Kind kind) const;
};

// Finds the eight pictures of the game by their exact pixels, as the game draws them: unscaled,
// opaque, cut to their boxes (a shell's box leaves out the picture's last row or column).
// A picture counts when at least half of its box shows, so a shell over the tank still lets the
// tank be found, and of two pictures at the same place only the top one is reported. Pictures
// cut by the image's edges are not reported: their pixels count as stray.
Scene findSprites(const Image& image);

std::string describe(Kind kind);
std::string describe(Facing facing);
std::string describe(const Found& found);
std::string describe(const Scene& scene);

} // namespace e2e

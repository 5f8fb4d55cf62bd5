#include "icon_design.h"

#include "pictures.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace sprites {

namespace {

// The classic 16-colour palette.
constexpr std::array<Rgb, 16> kPalette{{
    {0x00, 0x00, 0x00},
    {0x80, 0x00, 0x00},
    {0x00, 0x80, 0x00},
    {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80},
    {0x80, 0x00, 0x80},
    {0x00, 0x80, 0x80},
    {0xc0, 0xc0, 0xc0},
    {0x80, 0x80, 0x80},
    {0xff, 0x00, 0x00},
    {0x00, 0xff, 0x00},
    {0xff, 0xff, 0x00},
    {0x00, 0x00, 0xff},
    {0xff, 0x00, 0xff},
    {0x00, 0xff, 0xff},
    {0xff, 0xff, 0xff},
}};

Rgb nearestPaletteColour(const Rgb& colour) {
    Rgb best = kPalette[0];
    int bestDistance = std::numeric_limits<int>::max();
    for (const Rgb& candidate : kPalette) {
        const int dr = candidate.r - colour.r;
        const int dg = candidate.g - colour.g;
        const int db = candidate.b - colour.b;
        const int distance = dr * dr + dg * dg + db * db;
        // Strictly less: on a tie the earlier colour wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// The source pixel under the centre of pixel `index` of `size`, in a picture `sourceSize` wide.
int sourceUnderCentre(int index, int size, int sourceSize) {
    return (2 * index + 1) * sourceSize / (2 * size);
}

} // namespace

Picture iconDesign() {
    const Picture tank = makePicture(PictureName::tan1);
    Picture icon = Picture::filled(kIconDesignSize, kIconDesignSize, {});
    for (int y = 0; y < kIconDesignSize; ++y) {
        for (int x = 0; x < kIconDesignSize; ++x) {
            icon.at(x, y) =
                nearestPaletteColour(tank.at(sourceUnderCentre(x, kIconDesignSize, tank.width),
                                             sourceUnderCentre(y, kIconDesignSize, tank.height)));
        }
    }
    return icon;
}

Picture iconDesignAtSize(const Picture& design, int size) {
    if (size <= 0) {
        throw std::invalid_argument("an icon needs a positive size");
    }
    Picture icon = Picture::filled(size, size, {});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            icon.at(x, y) = design.at(sourceUnderCentre(x, size, design.width),
                                      sourceUnderCentre(y, size, design.height));
        }
    }
    return icon;
}

} // namespace sprites

/*
 * Measures all pictures first, then paints each enlarged one into a sheet of that size, moving
 * left to right by the same step in both passes.
 */
#include "sprites/contact_sheet.h"

#include <algorithm>
#include <stdexcept>

namespace sprites {

Picture contactSheet(std::span<const Picture> pictures, const SheetLayout& layout) {
    if (layout.scale <= 0 || layout.gap < 0) {
        throw std::invalid_argument("contact sheet needs a positive scale and no negative gap");
    }
    // Begins with the left margin; each picture adds its own right one. Two pictures 9 wide at
    // scale 8 and gap 16 give 16 + 88 + 88 = 192.
    int width = layout.gap;
    int height = 0;
    for (const Picture& picture : pictures) {
        width += picture.width * layout.scale + layout.gap;
        height = std::max(height, picture.height * layout.scale);
    }
    Picture sheet = Picture::filled(width, height + 2 * layout.gap, layout.background);

    int left = layout.gap;
    for (const Picture& picture : pictures) {
        for (int y = 0; y < picture.height * layout.scale; ++y) {
            for (int x = 0; x < picture.width * layout.scale; ++x) {
                sheet.at(left + x, layout.gap + y) = picture.at(x / layout.scale, y / layout.scale);
            }
        }
        left += picture.width * layout.scale + layout.gap;
    }
    return sheet;
}

} // namespace sprites

#pragma once

#include "game/box.h"

#include <cstdint>

namespace components {

// a × b / c in 64 bits, rounded to the nearest integer, halves away from zero.
std::int32_t mulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

// The window's font height for a screen density: unchanged near the stored density.
std::int32_t scaledFontHeight(std::int32_t storedHeight, std::int32_t storedPixelsPerInch,
                              std::int32_t screenPixelsPerInch);

// Height of the text "0" in the window's font. The font is only a yardstick for scaling, so it
// is measured by a fixed rule (its height plus 2/11 of it for leading) rather than by whatever
// fonts this machine happens to have: 13 for the stored -11, 16 for -14 at 120 pixels per inch.
std::int32_t textHeightOfZero(std::int32_t fontHeight);

// A box scaled by measured / stored, edge by edge, so that equal boxes may differ by a pixel.
// The caller keeps measured and stored below 2^16.
game::Box scaleBox(const game::Box& box, std::int32_t measured, std::int32_t stored);

} // namespace components

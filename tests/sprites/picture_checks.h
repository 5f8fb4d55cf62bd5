/*
 * Gives the sprite tests readable failure text and exact colour counts; the functions are inline
 * so that several test files can include them.
 */
#pragma once

#include "sprites/picture.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

namespace sprites {

// Readable failures: gtest would otherwise print raw bytes.
inline void PrintTo(const Rgb& colour, std::ostream* out) {
    *out << '(' << int{colour.r} << ", " << int{colour.g} << ", " << int{colour.b} << ')';
}

// Prints only the size, so unequal pictures of the same size look alike in a failure message.
// gtest finds this through the argument's namespace, so it must stay beside Picture.
inline void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.width << " x " << picture.height << " picture";
}

namespace testing {

inline std::string describe(const Rgb& colour) {
    return '(' + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " +
           std::to_string(colour.b) + ')';
}

// Packs a colour as 0xRRGGBB, so distinct colours get distinct keys: {1, 2, 3} gives 0x010203.
inline std::uint32_t packed(const Rgb& colour) {
    return std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 | colour.b;
}

// How many pixels have each colour, keyed by packed().
inline std::map<std::uint32_t, int> colourCounts(const Picture& picture) {
    std::map<std::uint32_t, int> counts;
    for (const Rgb& pixel : picture.pixels) {
        ++counts[packed(pixel)];
    }
    return counts;
}

inline int countOf(const Picture& picture, const Rgb& colour) {
    int count = 0;
    for (const Rgb& pixel : picture.pixels) {
        count += pixel == colour ? 1 : 0;
    }
    return count;
}

} // namespace testing
} // namespace sprites

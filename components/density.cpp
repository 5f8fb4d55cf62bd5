#include "density.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace components {

namespace {

// Rounds halves away from zero. |a| < 2^33 and |b| < 2^16 keep the product inside 64 bits.
std::int64_t mulDiv64(std::int64_t a, std::int64_t b, std::int64_t c) {
    const std::int64_t product = a * b;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    return negative ? -magnitude : magnitude;
}

std::int32_t clampTo32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::int32_t mulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    return clampTo32(mulDiv64(a, b, c));
}

std::int32_t scaledFontHeight(std::int32_t storedHeight, std::int32_t storedPixelsPerInch,
                              std::int32_t screenPixelsPerInch) {
    constexpr std::int32_t kNearLow = 95;
    constexpr std::int32_t kNearHigh = 103;
    if (screenPixelsPerInch >= kNearLow && screenPixelsPerInch <= kNearHigh) {
        return storedHeight;
    }
    return mulDiv(storedHeight, screenPixelsPerInch, storedPixelsPerInch);
}

std::int32_t textHeightOfZero(std::int32_t fontHeight) {
    const std::int64_t height = std::llabs(fontHeight);
    return clampTo32(height + height * 2 / 11);
}

game::Box scaleBox(const game::Box& box, std::int32_t measured, std::int32_t stored) {
    const std::int64_t left = mulDiv64(box.Left, measured, stored);
    const std::int64_t top = mulDiv64(box.Top, measured, stored);
    const std::int64_t right = mulDiv64(std::int64_t{box.Left} + box.Width, measured, stored);
    const std::int64_t bottom = mulDiv64(std::int64_t{box.Top} + box.Height, measured, stored);
    return {clampTo32(left), clampTo32(top), clampTo32(right - left), clampTo32(bottom - top)};
}

} // namespace components

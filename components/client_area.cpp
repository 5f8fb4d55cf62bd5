#include "client_area.h"

#include <algorithm>
#include <cstdint>

namespace components {

namespace {

bool overlap(const game::Box& a, const game::Box& b) {
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

} // namespace

game::Box visiblePart(const game::Box& box, Size area) {
    const std::int64_t left = std::max<std::int64_t>(box.Left, 0);
    const std::int64_t top = std::max<std::int64_t>(box.Top, 0);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{box.Left} + box.Width, area.Width);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{box.Top} + box.Height, area.Height);
    if (right <= left || bottom <= top) {
        return {};
    }
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
            static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
}

bool formsOneRectangle(const game::Box& a, const game::Box& b) {
    if (isEmpty(a) || isEmpty(b)) {
        return false;
    }
    const bool sameRows = a.Top == b.Top && a.Height == b.Height && a.Left <= b.Left + b.Width &&
                          b.Left <= a.Left + a.Width;
    const bool sameColumns = a.Left == b.Left && a.Width == b.Width && a.Top <= b.Top + b.Height &&
                             b.Top <= a.Top + a.Height;
    return sameRows || sameColumns;
}

game::Box united(const game::Box& a, const game::Box& b) {
    const std::int32_t left = std::min(a.Left, b.Left);
    const std::int32_t top = std::min(a.Top, b.Top);
    const std::int32_t right = std::max(a.Left + a.Width, b.Left + b.Width);
    const std::int32_t bottom = std::max(a.Top + a.Height, b.Top + b.Height);
    return {left, top, right - left, bottom - top};
}

bool meets(std::span<const game::Box> region, const game::Box& rect) {
    return std::any_of(region.begin(), region.end(),
                       [&rect](const game::Box& part) { return overlap(part, rect); });
}

} // namespace components

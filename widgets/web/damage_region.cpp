/*
 * Collects damaged rectangles into a list in which no two overlap, by merging each new one with
 * those it meets. This relies on the list being free of overlaps beforehand, as an empty one is.
 */
#include "damage_region.h"

#include <algorithm>
#include <cstdint>

namespace widgets::web {

namespace {

// Sums are 64-bit so far edges cannot overflow. Boxes that merely touch, such as 0 to 10 and 10 to
// 20, stay apart.
bool overlap(const game::Box& a, const game::Box& b) {
    return std::int64_t{a.Left} < std::int64_t{b.Left} + b.Width &&
           std::int64_t{b.Left} < std::int64_t{a.Left} + a.Width &&
           std::int64_t{a.Top} < std::int64_t{b.Top} + b.Height &&
           std::int64_t{b.Top} < std::int64_t{a.Top} + a.Height;
}

// Both lie within the client area, so the union's edges fit.
game::Box around(const game::Box& a, const game::Box& b) {
    const std::int32_t left = std::min(a.Left, b.Left);
    const std::int32_t top = std::min(a.Top, b.Top);
    const std::int32_t right = std::max(a.Left + a.Width, b.Left + b.Width);
    const std::int32_t bottom = std::max(a.Top + a.Height, b.Top + b.Height);
    return {left, top, right - left, bottom - top};
}

} // namespace

void addDamage(std::vector<game::Box>& region, game::Box rect) {
    if (rect.Width <= 0 || rect.Height <= 0) {
        return;
    }
    // Searches afresh after each merge, as the grown box may reach parts the old one missed. Every
    // round removes a part, so the loop ends.
    for (;;) {
        const auto met = std::find_if(region.begin(), region.end(), [&rect](const game::Box& part) {
            return overlap(part, rect);
        });
        if (met == region.end()) {
            break;
        }
        rect = around(rect, *met);
        region.erase(met);
    }
    region.push_back(rect);
}

} // namespace widgets::web

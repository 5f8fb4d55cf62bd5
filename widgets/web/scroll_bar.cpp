/*
 * Turns a scroll bar's range, box and position into pixel places, and pointer or wheel input into
 * new positions. Both drawing and hit testing rest on layoutAt, which works everything out afresh,
 * so no layout is kept that could go stale. A press records the part taken; drag, repeat and
 * release then act on that part. A method that moves the view stores the new position and returns
 * it, or returns nothing when the position stays, so the caller reports real moves only.
 */
#include "scroll_bar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace widgets::web {

namespace {

// Dragging works in 64 bits, since the pointer's place less the grip may not fit in 32.
std::int32_t clampToInt(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// The position is left alone here: clampPosition must follow to pull it into the new range. A bar
// that vanishes while held drops the press, so held() turns false.
void ScrollBarControl::setRange(const components::ScrollBar& range) {
    range_ = range;
    if (!range_.shown) {
        pressed_ = BarPart::none;
    }
}

void ScrollBarControl::place(const game::Box& box, components::Orientation orientation) {
    box_ = box;
    orientation_ = orientation;
}

bool ScrollBarControl::clampPosition() {
    // A hidden bar has a limit of 0, so hiding it takes the view back to the start.
    const std::int32_t limit = range_.shown ? std::max(range_.maximum, 0) : 0;
    const std::int32_t clamped = std::clamp(position_, 0, limit);
    if (clamped == position_) {
        return false;
    }
    position_ = clamped;
    return true;
}

// For example, a bar 200 long and 17 thick with maximum 300 and page 100 has arrows of 17 and a
// trough of 166. The thumb is 166 * 100 / 400 = 41, which leaves 125 to travel, so position 150
// puts it at 17 + 62 = 79.
BarLayout ScrollBarControl::layoutAt(std::int32_t position) const {
    const bool horizontal = orientation_ == components::Orientation::horizontal;
    const std::int32_t length = horizontal ? box_.Width : box_.Height;
    const std::int32_t thickness = horizontal ? box_.Height : box_.Width;
    BarLayout layout;
    layout.length = length;
    // Arrows shrink when the bar is too short for two squares.
    layout.arrow = std::max(0, std::min(thickness, length / 2));
    const std::int64_t trough = length - 2 * layout.arrow;
    const std::int64_t whole = std::int64_t{range_.maximum} + range_.page;
    // Without a trough or a range there is no thumb: its length stays 0, which partAt and the
    // painting test for.
    if (trough <= 0 || whole <= 0) {
        layout.thumbStart = layout.arrow;
        return layout;
    }
    // The lower bound gives way to a trough shorter than the minimum thumb, as std::clamp needs
    // its bounds in order.
    const std::int64_t thumb = std::clamp<std::int64_t>(
        trough * range_.page / whole, std::min<std::int64_t>(kMinimumThumb, trough), trough);
    const std::int64_t travel = trough - thumb;
    const std::int64_t offset =
        range_.maximum > 0
            ? travel * std::clamp<std::int64_t>(position, 0, range_.maximum) / range_.maximum
            : 0;
    layout.thumbLength = static_cast<std::int32_t>(thumb);
    layout.thumbStart = layout.arrow + static_cast<std::int32_t>(offset);
    return layout;
}

BarLayout ScrollBarControl::layout() const {
    BarLayout shown = layoutAt(position_);
    // position_ does not change during a drag; only the drawn thumb follows the pointer until
    // release.
    if (pressed_ == BarPart::thumb) {
        shown.thumbStart = dragStart_;
    }
    return shown;
}

std::int32_t ScrollBarControl::along(std::int32_t x, std::int32_t y) const {
    return orientation_ == components::Orientation::horizontal ? x - box_.Left : y - box_.Top;
}

BarPart ScrollBarControl::partAt(std::int32_t x, std::int32_t y) const {
    // The far edges lie outside the box, and their sums are made in 64 bits so that they cannot
    // overflow.
    if (!range_.shown || x < box_.Left || y < box_.Top ||
        std::int64_t{x} >= std::int64_t{box_.Left} + box_.Width ||
        std::int64_t{y} >= std::int64_t{box_.Top} + box_.Height) {
        return BarPart::none;
    }
    const BarLayout bar = layoutAt(position_);
    const std::int32_t at = along(x, y);
    if (at < bar.arrow) {
        return BarPart::lineBack;
    }
    if (at >= bar.length - bar.arrow) {
        return BarPart::lineForward;
    }
    if (bar.thumbLength == 0) {
        return BarPart::none;
    }
    if (at < bar.thumbStart) {
        return BarPart::pageBack;
    }
    if (at >= bar.thumbStart + bar.thumbLength) {
        return BarPart::pageForward;
    }
    return BarPart::thumb;
}

std::optional<std::int32_t> ScrollBarControl::moveTo(std::int64_t position) {
    const std::int32_t next = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(position, 0, std::max(range_.maximum, 0)));
    if (next == position_) {
        return std::nullopt;
    }
    position_ = next;
    return next;
}

std::optional<std::int32_t> ScrollBarControl::step(BarPart part) {
    switch (part) {
    case BarPart::lineBack:
        return moveTo(std::int64_t{position_} - range_.line);
    case BarPart::lineForward:
        return moveTo(std::int64_t{position_} + range_.line);
    case BarPart::pageBack:
        return moveTo(std::int64_t{position_} - range_.page);
    case BarPart::pageForward:
        return moveTo(std::int64_t{position_} + range_.page);
    case BarPart::thumb:
    case BarPart::none:
        break;
    }
    return std::nullopt;
}

std::optional<std::int32_t> ScrollBarControl::press(std::int32_t x, std::int32_t y) {
    pressed_ = partAt(x, y);
    pointerX_ = x;
    pointerY_ = y;
    if (pressed_ == BarPart::thumb) {
        const BarLayout bar = layoutAt(position_);
        // With the thumb at 79 and the pointer at 90 the grip is 11, so a drag to 100 puts the
        // thumb at 89 instead of jumping its start to the pointer.
        grip_ = along(x, y) - bar.thumbStart;
        dragStart_ = bar.thumbStart;
        return std::nullopt;
    }
    return step(pressed_);
}

void ScrollBarControl::drag(std::int32_t x, std::int32_t y) {
    if (pressed_ == BarPart::thumb) {
        const BarLayout bar = layoutAt(position_);
        // The furthest start still clear of the forward arrow, 200 - 17 - 41 = 142 in the example
        // at layoutAt.
        const std::int32_t last = bar.length - bar.arrow - bar.thumbLength;
        dragStart_ = std::clamp(clampToInt(std::int64_t{along(x, y)} - grip_), bar.arrow,
                                std::max(bar.arrow, last));
        return;
    }
    pointerX_ = x;
    pointerY_ = y;
}

std::optional<std::int32_t> ScrollBarControl::repeat() {
    // An arrow works only while the pointer stays on it; the trough while the pointer is still on
    // the same side of the thumb, so that paging stops once the thumb has reached it.
    if (pressed_ == BarPart::thumb || partAt(pointerX_, pointerY_) != pressed_) {
        return std::nullopt;
    }
    return step(pressed_);
}

std::int32_t ScrollBarControl::positionForThumbAt(std::int32_t thumbStart) const {
    const BarLayout bar = layoutAt(position_);
    const std::int64_t travel = std::int64_t{bar.length} - 2 * bar.arrow - bar.thumbLength;
    // A thumb that fills the trough has nowhere to go, so the view stays.
    if (travel <= 0) {
        return position_;
    }
    // The position whose thumb stands there, so that the thumb stays where it was let go: the
    // first one whose thumb reaches the place, or the one before it where that stands nearer (a
    // range shorter than the travel leaves pixels out).
    const std::int64_t offset = thumbStart - bar.arrow;
    const auto thumbOffset = [&](std::int64_t position) {
        return travel * position / range_.maximum;
    };
    // Rounded up, to undo the rounding down in layoutAt. With travel 125 and maximum 3 the thumb
    // can stand at 0, 41, 83 or 125; an offset of 50 gives (150 + 124) / 125 = 2, and the step
    // back then picks 1, as 41 is nearer than 83.
    std::int64_t position = (offset * range_.maximum + travel - 1) / travel;
    if (position > 0 && offset - thumbOffset(position - 1) < thumbOffset(position) - offset) {
        --position;
    }
    return static_cast<std::int32_t>(position);
}

std::optional<std::int32_t> ScrollBarControl::release() {
    const BarPart was = pressed_;
    pressed_ = BarPart::none;
    // A thumb let go where it stood must not move the view, since several positions can share one
    // pixel.
    if (was != BarPart::thumb || dragStart_ == layoutAt(position_).thumbStart) {
        return std::nullopt;
    }
    return moveTo(positionForThumbAt(dragStart_));
}

std::optional<std::int32_t> ScrollBarControl::wheel(double lines) {
    if (!range_.shown || !std::isfinite(lines)) {
        return std::nullopt;
    }
    // Two turns of 0.5 move one line. Truncation works alike both ways: -1.5 moves one line back
    // and keeps -0.5.
    wheelRest_ += lines;
    const double whole = std::trunc(wheelRest_);
    wheelRest_ -= whole;
    if (whole == 0) {
        return std::nullopt;
    }
    // The bounds keep the cast to an integer defined, yet reach past either end of a 32-bit range.
    const double pixels = std::clamp(whole * range_.line, -4.0e9, 4.0e9);
    return moveTo(std::int64_t{position_} + static_cast<std::int64_t>(pixels));
}

} // namespace widgets::web

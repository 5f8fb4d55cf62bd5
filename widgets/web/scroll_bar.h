#pragma once

#include "components/widget_set.h"
#include "game/box.h"

#include <cstdint>
#include <optional>

namespace widgets::web {

// The parts of a scroll bar that the pointer can work, along the bar from its start.
enum class BarPart { none, lineBack, pageBack, thumb, pageForward, lineForward };

// Where a bar's parts lie along it, in pixels from its start: two square arrows at the ends, the
// trough between them, and in it a thumb as long as the page is against the whole range.
struct BarLayout {
    std::int32_t arrow = 0;
    std::int32_t thumbStart = 0;
    std::int32_t thumbLength = 0;
    std::int32_t length = 0;
    friend bool operator==(const BarLayout&, const BarLayout&) = default;
};

// One of the window's scroll bars, drawn by the page itself: its range, where the view stands,
// and what the player does to it with the pointer and the wheel. The view moves by the line step
// for an arrow, by a page beside the thumb, and to where the thumb is released.
class ScrollBarControl {
public:
    static constexpr std::int32_t kMinimumThumb = 8;

    void setRange(const components::ScrollBar& range);
    // Where the bar lies in the client area; `thickness` across it.
    void place(const game::Box& box, components::Orientation orientation);

    const components::ScrollBar& range() const { return range_; }
    const game::Box& box() const { return box_; }
    bool shown() const { return range_.shown; }
    std::int32_t position() const { return position_; }
    // The position pulled back into a new range; true when it moved.
    bool clampPosition();

    // The layout as drawn: while the thumb is dragged, at the pointer.
    BarLayout layout() const;
    BarPart pressedPart() const { return pressed_; }
    BarPart partAt(std::int32_t x, std::int32_t y) const;

    // The pointer went down on the bar: the new position, if it moves the view at once.
    std::optional<std::int32_t> press(std::int32_t x, std::int32_t y);
    // The pointer moved while held: an arrow or the trough held down works again at each repeat.
    void drag(std::int32_t x, std::int32_t y);
    // A held arrow or trough repeats: the new position, if it moves.
    std::optional<std::int32_t> repeat();
    // The pointer went up: the thumb's new place, if it was dragged somewhere else.
    std::optional<std::int32_t> release();
    bool held() const { return pressed_ != BarPart::none; }
    // A turn of the wheel, in lines (negative: back); a fraction is kept for the next turn.
    std::optional<std::int32_t> wheel(double lines);

private:
    std::int32_t along(std::int32_t x, std::int32_t y) const;
    BarLayout layoutAt(std::int32_t position) const;
    std::optional<std::int32_t> moveTo(std::int64_t position);
    std::optional<std::int32_t> step(BarPart part);
    std::int32_t positionForThumbAt(std::int32_t thumbStart) const;

    components::ScrollBar range_;
    game::Box box_;
    components::Orientation orientation_ = components::Orientation::horizontal;
    std::int32_t position_ = 0;
    BarPart pressed_ = BarPart::none;
    // Where on the thumb the pointer took it, and the thumb's start while it is dragged.
    std::int32_t grip_ = 0;
    std::int32_t dragStart_ = 0;
    // Where the pointer last was, for a held trough to stop once the thumb reaches it.
    std::int32_t pointerX_ = 0;
    std::int32_t pointerY_ = 0;
    double wheelRest_ = 0;
};

} // namespace widgets::web

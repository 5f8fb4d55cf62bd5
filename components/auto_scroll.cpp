#include "auto_scroll.h"

#include <algorithm>
#include <limits>

namespace components {

namespace {

// Showing a bar narrows the room for the other one; a few passes always settle.
constexpr int kSettlingPasses = 4;

std::int32_t clampToRange(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

AutoScroll::AutoScroll(NativeWindow& window, std::vector<TImage>& images)
    : window_(&window), images_(&images) {}

void AutoScroll::updateExtents() {
    // Showing or hiding a bar resizes the client area, which asks again: settle in one place.
    if (updating_) {
        stale_ = true;
        return;
    }
    updating_ = true;
    for (int pass = 0; pass < kSettlingPasses; ++pass) {
        stale_ = false;
        std::int64_t width = 0;
        std::int64_t height = 0;
        for (const TImage& image : *images_) {
            if (image.sprite->Visible()) {
                const game::Box& box = image.sprite->bounds();
                width = std::max(width, std::int64_t{horizontal_} + box.Left + box.Width);
                height = std::max(height, std::int64_t{vertical_} + box.Top + box.Height);
            }
        }
        const Size room = window_->clientRoom();
        const Size bar = window_->scrollBarThickness();
        bool needHorizontal = width > room.Width;
        bool needVertical = height > room.Height;
        if (needHorizontal && !needVertical) {
            needVertical = height > room.Height - bar.Height;
        }
        if (needVertical && !needHorizontal) {
            needHorizontal = width > room.Width - bar.Width;
        }
        const std::int32_t visibleWidth = std::max(0, room.Width - (needVertical ? bar.Width : 0));
        const std::int32_t visibleHeight =
            std::max(0, room.Height - (needHorizontal ? bar.Height : 0));
        // A hidden bar means offset 0; a shrinking range pulls the offset back at once, which
        // the window reports (scrolledTo) before this returns.
        window_->setScrollBars({
            {needHorizontal, needHorizontal ? clampToRange(width - visibleWidth) : 0, visibleWidth,
             kArrowStep},
            {needVertical, needVertical ? clampToRange(height - visibleHeight) : 0, visibleHeight,
             kArrowStep},
        });
        if (!stale_) {
            break;
        }
    }
    updating_ = false;
}

void AutoScroll::scrolledTo(Orientation bar, std::int32_t position) {
    std::int32_t& offset = bar == Orientation::horizontal ? horizontal_ : vertical_;
    // Both then lie between 0 and the largest range, so the difference fits.
    position = std::max(position, 0);
    const std::int32_t delta = offset - position;
    if (delta == 0) {
        return;
    }
    offset = position;
    const std::int32_t dx = bar == Orientation::horizontal ? delta : 0;
    const std::int32_t dy = bar == Orientation::vertical ? delta : 0;
    for (TImage& image : *images_) {
        image.sprite->scrollBy(dx, dy);
    }
    window_->scrollContent(dx, dy);
}

} // namespace components

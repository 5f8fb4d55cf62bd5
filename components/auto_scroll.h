#pragma once

#include "timage.h"
#include "widget_set.h"

#include <cstdint>
#include <vector>

namespace components {

// The automatic scrolling of a window that shows picture boxes: the scrollable area follows the
// visible boxes past the right and bottom edges, its bars come and go with it, and working a bar
// shifts every box, hidden ones too, so that positions stay relative to the visible corner.
class AutoScroll {
public:
    static constexpr std::int32_t kArrowStep = 8;

    // The window and the boxes must outlive this object.
    AutoScroll(NativeWindow& window, std::vector<TImage>& images);

    // Recomputes the extents, shows or hides the bars and sets their ranges, at once.
    void updateExtents();

    // A bar's position changed: the content and every box move with it.
    void scrolledTo(Orientation bar, std::int32_t position);

    std::int32_t horizontalOffset() const { return horizontal_; }
    std::int32_t verticalOffset() const { return vertical_; }

private:
    NativeWindow* window_;
    std::vector<TImage>* images_;
    std::int32_t horizontal_ = 0;
    std::int32_t vertical_ = 0;
    bool updating_ = false;
    bool stale_ = false;
};

} // namespace components

#pragma once

#include "timage.h"

#include <QAbstractScrollArea>

#include <vector>

namespace window {

// The automatic scrolling of a window that shows picture boxes: the scrollable area follows the
// visible boxes past the right and bottom edges, its bars come and go with it, and working a bar
// shifts every box, hidden ones too, so that positions stay relative to the visible corner.
class AutoScroll {
public:
    // Puts its own bars into the area. The area and the boxes must outlive this object.
    AutoScroll(QAbstractScrollArea& area, std::vector<TImage>& images);

    // Recomputes the extents, shows or hides the bars and sets their ranges, at once.
    void updateExtents();

    // The area's content moved by (dx, dy): every box moves with it.
    void shift(int dx, int dy);

private:
    QAbstractScrollArea* area_;
    std::vector<TImage>* images_;
    bool updating_ = false;
    bool stale_ = false;
};

} // namespace window

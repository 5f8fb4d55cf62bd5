/*
 * Paint events are tallied as they pass through an event filter, and the totals grow until the
 * next reset.
 */
#include "paint_counter.h"

#include <QPaintEvent>
#include <QWidget>

namespace bench {

void PaintCounter::watch(QWidget& widget) {
    widget.installEventFilter(this);
    // The search is recursive but runs once, so widgets added later go uncounted.
    for (QWidget* child : widget.findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void PaintCounter::reset() {
    pixels_ = 0;
    paints_ = 0;
    painted_ = QRegion();
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        const QRegion& region = static_cast<QPaintEvent*>(event)->region();
        for (const QRect& rect : region) {
            pixels_ += std::int64_t{rect.width()} * rect.height();
        }
        ++paints_;
        const auto* widget = static_cast<QWidget*>(watched);
        // Shifted to top-level coordinates, so overlapping paints from different widgets merge in
        // the region.
        painted_ += region.translated(widget->mapTo(widget->window(), QPoint(0, 0)));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bench

#include "quiet_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace window {
namespace {

// How far past a thumb's end its drawing reaches: the outline and its shade beside it.
constexpr int kThumbEdge = 2;

// Styles seen to draw a thumb alike all along its length, with nothing (a grip) at its middle.
// Under any other style a change repaints the whole bar.
bool drawsThumbAlikeAlongItsLength(const QStyle& style) {
    const QString name = style.name();
    return name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

// The columns (or rows) from one end position to the other, widened by the thumb's edge,
// across the whole thickness of the bar.
QRect endStrip(Qt::Orientation orientation, const QRect& bar, int a, int b) {
    const int low = std::min(a, b) - kThumbEdge;
    const int high = std::max(a, b) + kThumbEdge;
    if (orientation == Qt::Horizontal) {
        return QRect(QPoint(low, bar.top()), QPoint(high, bar.bottom()));
    }
    return QRect(QPoint(bar.left(), low), QPoint(bar.right(), high));
}

} // namespace

QuietScrollBar::QuietScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    // The bar paints every pixel of itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QuietScrollBar::Look QuietScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
}

QRegion QuietScrollBar::difference(const Look& from, const Look& to) const {
    if (from == to) {
        return {};
    }
    // The arrows and the trough look the same as long as the ends do; the thumb is drawn along
    // its length alike, so only where its ends moved differs.
    if (!drawsThumbAlikeAlongItsLength(*style()) || from.atMinimum != to.atMinimum ||
        from.atMaximum != to.atMaximum || from.slider.isEmpty() || to.slider.isEmpty()) {
        return rect();
    }
    const bool horizontal = orientation() == Qt::Horizontal;
    const int fromStart = horizontal ? from.slider.left() : from.slider.top();
    const int fromEnd = horizontal ? from.slider.right() : from.slider.bottom();
    const int toStart = horizontal ? to.slider.left() : to.slider.top();
    const int toEnd = horizontal ? to.slider.right() : to.slider.bottom();
    QRegion changed;
    if (fromStart != toStart) {
        changed += endStrip(orientation(), rect(), fromStart, toStart);
    }
    if (fromEnd != toEnd) {
        changed += endStrip(orientation(), rect(), fromEnd, toEnd);
    }
    return changed & rect();
}

void QuietScrollBar::sliderChange(SliderChange change) {
    // A range change only ever alters the thumb; other changes repaint the bar as usual.
    if (change != SliderRangeChange || !painted_) {
        QScrollBar::sliderChange(change);
        return;
    }
    const QRegion changed = difference(*painted_, look());
    if (!changed.isEmpty()) {
        update(changed);
    }
}

void QuietScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    // What is on screen now is the current look, however little was repainted: every change
    // since the last paint asked for the part in which it differs.
    painted_ = look();
}

} // namespace window

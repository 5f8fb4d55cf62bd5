#include "quiet_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace window {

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

void QuietScrollBar::sliderChange(SliderChange change) {
    const Look now = look();
    if (change == SliderRangeChange && now == shown_) {
        return; // the same pixels: the range is stored, nothing to repaint
    }
    shown_ = now;
    QScrollBar::sliderChange(change);
}

} // namespace window

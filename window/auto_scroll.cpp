#include "auto_scroll.h"

#include "quiet_scroll_bar.h"

#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace window {

namespace {

constexpr int kArrowStep = 8;
// Showing a bar narrows the room for the other one; a few passes always settle.
constexpr int kSettlingPasses = 4;

int clampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

// Sets a bar's range without losing a thumb that the player is holding: Qt would put the
// thumb back on the current value, and the release would then not move the view.
void setBarRange(QScrollBar& bar, std::int64_t maximum, int page) {
    if (bar.pageStep() != page) {
        bar.setPageStep(page);
    }
    const bool held = bar.isSliderDown();
    const int position = bar.sliderPosition();
    bar.setRange(0, clampToInt(maximum));
    if (held) {
        bar.setSliderPosition(std::min(position, bar.maximum()));
    }
}

} // namespace

AutoScroll::AutoScroll(QAbstractScrollArea& area, std::vector<TImage>& images)
    : area_(&area), images_(&images) {
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setHorizontalScrollBar(new QuietScrollBar(Qt::Horizontal));
    area.setVerticalScrollBar(new QuietScrollBar(Qt::Vertical));
    for (QScrollBar* bar : {area.horizontalScrollBar(), area.verticalScrollBar()}) {
        // The view follows the thumb only when it is released.
        bar->setTracking(false);
        bar->setSingleStep(kArrowStep);
        bar->setFocusPolicy(Qt::NoFocus);
        // The area lays its bars out again after every range change, queued, to show or hide
        // them by their policies. Here the policies are always on or off and every change of
        // one lays out at once: the queued round would only repeat the same geometry each tick.
        QObject::disconnect(bar, SIGNAL(rangeChanged(int, int)), &area,
                            SLOT(_q_showOrHideScrollBars()));
    }
}

void AutoScroll::updateExtents() {
    // Showing or hiding a bar resizes the viewport, which asks again: settle in one place.
    if (updating_) {
        stale_ = true;
        return;
    }
    updating_ = true;
    QAbstractScrollArea& area = *area_;
    QScrollBar& horizontal = *area.horizontalScrollBar();
    QScrollBar& vertical = *area.verticalScrollBar();
    for (int pass = 0; pass < kSettlingPasses; ++pass) {
        stale_ = false;
        std::int64_t width = 0;
        std::int64_t height = 0;
        for (const TImage& image : *images_) {
            if (image.sprite->Visible()) {
                const game::Box& box = image.sprite->bounds();
                width = std::max(width, std::int64_t{horizontal.value()} + box.Left + box.Width);
                height = std::max(height, std::int64_t{vertical.value()} + box.Top + box.Height);
            }
        }
        // The room without bars: maximumViewportSize() already leaves out a bar that is on.
        const QSize room = area.contentsRect().size();
        const int barWidth =
            area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &vertical);
        const int barHeight =
            area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &horizontal);
        bool needHorizontal = width > room.width();
        bool needVertical = height > room.height();
        if (needHorizontal && !needVertical) {
            needVertical = height > room.height() - barHeight;
        }
        if (needVertical && !needHorizontal) {
            needHorizontal = width > room.width() - barWidth;
        }
        const int visibleWidth = std::max(0, room.width() - (needVertical ? barWidth : 0));
        const int visibleHeight = std::max(0, room.height() - (needHorizontal ? barHeight : 0));
        // Qt lays the children out again on every call, changed or not.
        const auto horizontalPolicy =
            needHorizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        const auto verticalPolicy = needVertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        if (area.horizontalScrollBarPolicy() != horizontalPolicy) {
            area.setHorizontalScrollBarPolicy(horizontalPolicy);
        }
        if (area.verticalScrollBarPolicy() != verticalPolicy) {
            area.setVerticalScrollBarPolicy(verticalPolicy);
        }
        // A hidden bar means offset 0; a shrinking range clamps the offset at once, and Qt
        // scrolls the content (shift) inside setRange.
        setBarRange(horizontal, needHorizontal ? width - visibleWidth : 0, visibleWidth);
        setBarRange(vertical, needVertical ? height - visibleHeight : 0, visibleHeight);
        if (!stale_) {
            break;
        }
    }
    updating_ = false;
}

void AutoScroll::shift(int dx, int dy) {
    for (TImage& image : *images_) {
        image.sprite->scrollBy(dx, dy);
    }
    area_->viewport()->scroll(dx, dy);
}

} // namespace window

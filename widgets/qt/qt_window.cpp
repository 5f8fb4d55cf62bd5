#include "qt_window.h"

#include "key_characters.h"
#include "picture_image.h"
#include "quiet_scroll_bar.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace widgets::qt {

namespace {

QRect toRect(const game::Box& box) {
    return {box.Left, box.Top, box.Width, box.Height};
}

// Sets a bar's range without losing a thumb that the player is holding: Qt would put the
// thumb back on the current value, and the release would then not move the view.
void setBarRange(QScrollBar& bar, const components::ScrollBar& wanted) {
    if (bar.pageStep() != wanted.page) {
        bar.setPageStep(wanted.page);
    }
    if (bar.singleStep() != wanted.line) {
        bar.setSingleStep(wanted.line);
    }
    const bool held = bar.isSliderDown();
    const int position = bar.sliderPosition();
    bar.setRange(0, wanted.maximum);
    if (held) {
        bar.setSliderPosition(std::min(position, bar.maximum()));
    }
}

// Draws through a painter already cut at the damaged region.
class PainterSurface final : public components::Surface {
public:
    explicit PainterSurface(QPainter& painter) : painter_(&painter) {}

    void fill(const game::Box& rect, components::Colour colour) override {
        painter_->fillRect(toRect(rect), QColor(colour.r, colour.g, colour.b));
    }
    void drawPicture(std::int32_t x, std::int32_t y, const components::NativePicture& picture,
                     const game::Box& source) override {
        painter_->drawImage(QPoint(x, y), static_cast<const QtPicture&>(picture).image(),
                            toRect(source));
    }

private:
    QPainter* painter_;
};

} // namespace

QtWindow::QtWindow(components::WindowEvents& events)
    : events_(&events), frame_(*this, framePlacementOf(QGuiApplication::platformName()),
                               [this](const game::Box& outer) { events_->frameChanged(outer); }) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The form fills its background itself, only where something changed.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    // A bar that comes or goes resizes the viewport: repaint only what that uncovers.
    viewport()->setAttribute(Qt::WA_StaticContents);
    // Qt replaces an empty title by the application's name; a single space shows nothing.
    setWindowTitle(QStringLiteral(" "));

    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBar(new QuietScrollBar(Qt::Horizontal));
    setVerticalScrollBar(new QuietScrollBar(Qt::Vertical));
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        // The view follows the thumb only when it is released.
        bar->setTracking(false);
        bar->setFocusPolicy(Qt::NoFocus);
        // The area lays its bars out again after every range change, queued, to show or hide
        // them by their policies. Here the policies are always on or off and every change of
        // one lays out at once: the queued round would only repeat the same geometry each tick.
        QObject::disconnect(bar, SIGNAL(rangeChanged(int, int)), this,
                            SLOT(_q_showOrHideScrollBars()));
    }
}

QtWindow::~QtWindow() = default;

void QtWindow::show(const game::Box& restored, components::ShowState state) {
    using components::ShowState;
    frame_.placeBeforeShow(restored, state == ShowState::maximized);
    switch (state) {
    case ShowState::minimized:
        showMinimized();
        break;
    case ShowState::maximized:
        showMaximized();
        break;
    case ShowState::normal:
        QAbstractScrollArea::show();
        break;
    }
    activateWindow();
    setFocus();
}

components::Size QtWindow::clientSize() const {
    return {viewport()->width(), viewport()->height()};
}

components::Size QtWindow::clientRoom() const {
    // The room without bars: maximumViewportSize() would leave out a bar that is on.
    const QSize room = contentsRect().size();
    return {room.width(), room.height()};
}

components::Size QtWindow::scrollBarThickness() const {
    return {style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar()),
            style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, horizontalScrollBar())};
}

void QtWindow::setScrollBars(const components::ScrollBars& bars) {
    // Qt lays the children out again on every call, changed or not.
    const auto horizontalPolicy =
        bars.horizontal.shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    const auto verticalPolicy =
        bars.vertical.shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != horizontalPolicy) {
        setHorizontalScrollBarPolicy(horizontalPolicy);
    }
    if (verticalScrollBarPolicy() != verticalPolicy) {
        setVerticalScrollBarPolicy(verticalPolicy);
    }
    // Qt moves the thumb back inside a smaller range and reports it (scrollContentsBy) here.
    setBarRange(*horizontalScrollBar(), bars.horizontal);
    setBarRange(*verticalScrollBar(), bars.vertical);
}

void QtWindow::scrollContent(std::int32_t dx, std::int32_t dy) {
    viewport()->scroll(dx, dy);
}

void QtWindow::invalidate(const game::Box& rect) {
    viewport()->update(toRect(rect));
}

void QtWindow::invalidateAll() {
    viewport()->update();
}

void QtWindow::closeRequested() {
    events_->closed();
}

void QtWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRegion& region = event->region();
    lastPainted_ = region;
    region_.clear();
    for (const QRect& rect : region) {
        region_.push_back({rect.x(), rect.y(), rect.width(), rect.height()});
    }
    painter.setClipRegion(region);
    PainterSurface surface(painter);
    events_->paint(region_, surface);
}

void QtWindow::keyPressEvent(QKeyEvent* event) {
    // Every key stays with the game: none scrolls the view or moves the focus.
    for (const char Key : charactersFor(event->key(), event->modifiers(), event->text())) {
        events_->characterTyped(Key);
    }
    event->accept();
}

void QtWindow::wheelEvent(QWheelEvent* event) {
    // Only the bars scroll the view; the wheel over the bars themselves still works them.
    event->ignore();
}

void QtWindow::scrollContentsBy(int dx, int dy) {
    if (dx != 0) {
        events_->scrolledTo(components::Orientation::horizontal, horizontalScrollBar()->value());
    }
    if (dy != 0) {
        events_->scrolledTo(components::Orientation::vertical, verticalScrollBar()->value());
    }
}

bool QtWindow::focusNextPrevChild(bool /*next*/) {
    return false;
}

bool QtWindow::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        events_->clientResized();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

bool QtWindow::event(QEvent* event) {
    const bool handled = QAbstractScrollArea::event(event);
    frame_.windowEvent(event->type());
    return handled;
}

void QtWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::ApplicationPaletteChange) {
        events_->systemColoursChanged();
    }
    QAbstractScrollArea::changeEvent(event);
}

void QtWindow::closeEvent(QCloseEvent* event) {
    events_->closed();
    QAbstractScrollArea::closeEvent(event);
}

} // namespace widgets::qt

#include "window_frame.h"

#include <QWidget>
#include <QWindow>

#include <chrono>
#include <utility>

namespace widgets::qt {

namespace {

constexpr int kFrameCheckMs = 50;
constexpr int kFrameChecks = 20;

} // namespace

WindowFrame::WindowFrame(QWidget& window, FramePlacement placement,
                         std::function<void(const game::Box&)> changed)
    : window_(&window), placement_(placement), changed_(std::move(changed)) {
    // The window manager tells the restored frame's margins without any event to the widget:
    // look again a few times after a restore.
    frameCheck_.setInterval(kFrameCheckMs);
    frameCheck_.setSingleShot(true);
    QObject::connect(&frameCheck_, &QTimer::timeout, window_, [this] {
        refresh();
        if (correction_ && !correction_->settled() && ++frameChecks_ < kFrameChecks) {
            frameCheck_.start();
        } else if (correction_ && correction_->asked()) {
            // The first restore is settled; one that asked nothing was the window manager's
            // passing word, and the player's restore is still to come.
            correction_->settle();
        }
    });
}

void WindowFrame::placeBeforeShow(const game::Box& frame, bool maximized) {
    const QRect stored(frame.Left, frame.Top, frame.Width, frame.Height);
    // Until the window manager says otherwise, the window stands where it is put.
    current_ = {shown(frame.Left), shown(frame.Top), frame.Width, frame.Height};
    if (changed_) {
        changed_(current_);
    }
    correction_.emplace(stored, placement_ == FramePlacement::onScreen);
    window_->move(stored.topLeft());
    window_->resize(stored.size());
    if (maximized) {
        correction_->showingMaximized(stored.size());
    }
}

void WindowFrame::windowEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::WindowStateChange:
        refresh();
        if (window_->windowState() == Qt::WindowNoState && correction_ && !correction_->settled()) {
            frameChecks_ = 0;
            frameCheck_.start();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        refresh();
        break;
    default:
        break;
    }
}

void WindowFrame::refresh() {
    // While minimized the window is only hidden: its rectangle stays as it was.
    if (!window_->isVisible() || window_->isMinimized()) {
        return;
    }
    const QRect frame = outerFrame();
    current_ = {shown(frame.x()), shown(frame.y()), frame.width(), frame.height()};
    if (changed_) {
        changed_(current_);
    }
    if (!correction_) {
        return;
    }
    const Qt::WindowStates state = window_->windowState();
    const auto request = correction_->observe(
        state.testFlag(Qt::WindowMaximized), state == Qt::WindowNoState, frame, window_->geometry(),
        std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch()));
    if (request && request->maximize) {
        window_->showMaximized();
    }
    if (request && request->clientSize) {
        window_->resize(*request->clientSize);
    }
    if (request && request->frameTopLeft) {
        window_->move(*request->frameTopLeft);
    }
}

// The window manager's current frame around the client area. QWidget::frameGeometry() keeps
// the margins of the last move or resize, which are the maximized ones just after a restore.
QRect WindowFrame::outerFrame() const {
    const QWindow* handle = window_->windowHandle();
    return handle != nullptr ? window_->geometry().marginsAdded(handle->frameMargins())
                             : window_->frameGeometry();
}

} // namespace widgets::qt

#include "bare_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace bench {

BareWindow::BareWindow(Mode mode) : mode_(mode) {
    // Painted like the game's client area: opaque, filled by the window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setWindowTitle(QStringLiteral(" "));
}

void BareWindow::startTicker() {
    ticker_.start(kTickMs, Qt::PreciseTimer, this);
}

void BareWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Active, QPalette::Window);
    for (const QRect& rect : event->region()) {
        painter.fillRect(rect, background);
    }
    if (mode_ == Mode::quitAfterFirstFrame && !painted_) {
        // Queued, so the frame is flushed to the screen before the loop ends.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    painted_ = true;
}

void BareWindow::keyPressEvent(QKeyEvent* event) {
    if (mode_ == Mode::tickOnSpace && event->key() == Qt::Key_Space && !ticker_.isActive()) {
        startTicker();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BareWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() != ticker_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    ++ticks_;
    update(kTickArea);
}

} // namespace bench

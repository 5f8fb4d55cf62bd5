#include "bare_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>

namespace bench {

namespace {

// On X11 the requests that drew a frame may still wait in the connection's buffer, and ending
// the connection drops them: a round trip puts the frame on the screen before the program ends.
void waitForTheScreen() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
}

} // namespace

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
        // Queued: the frame is handed to the screen once this paint has returned.
        QTimer::singleShot(0, qApp, [] {
            waitForTheScreen();
            QCoreApplication::quit();
        });
    }
    painted_ = true;
}

void BareWindow::keyPressEvent(QKeyEvent* event) {
    if (mode_ == Mode::tickOnSpace) {
        if (event->key() == Qt::Key_Space) {
            if (!ticker_.isActive()) {
                startTicker();
            }
            return;
        }
        if (event->key() == Qt::Key_S) {
            ticker_.stop();
        }
        update(kKeyArea);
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

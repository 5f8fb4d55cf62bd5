/*
 * Construction builds the form, slows its timers, then shows each window and waits for exposure
 * before attaching the paint counters, so the first paints handled by then stay uncounted.
 */
#include "shown_windows.h"

#include "components/stored_layout.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <stdexcept>

namespace bench {

namespace {

void waitUntilExposed(QWidget& widget) {
    QElapsedTimer clock;
    clock.start();
    // The handle is null until the native window exists, so it is tested first; after five seconds
    // the wait throws instead of hanging.
    while (widget.windowHandle() == nullptr || !widget.windowHandle()->isExposed()) {
        if (clock.elapsed() > 5000) {
            throw std::runtime_error("a window was never exposed");
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ShownWindows::settle();
}

} // namespace

ShownWindows::ShownWindows(components::TApplication& application)
    : form_(std::make_unique<components::TForm1>(application)),
      bare_(std::make_unique<BareWindow>(BareWindow::Mode::idle)) {
    form_->Build(components::storedLayoutText(), 96);
    // The benchmarks tick the shells themselves; the real timers must not tick in between.
    for (game::Direction shell : game::kDirections) {
        // The product is 86,400,000, which still fits a 32-bit int.
        form_->playfield.timer(shell).setInterval(24 * 60 * 60 * 1000);
    }
    window().showMaximized();
    waitUntilExposed(window());
    bare_->showMaximized();
    waitUntilExposed(*bare_);
    formPaints_.watch(window());
    barePaints_.watch(*bare_);
}

ShownWindows::~ShownWindows() = default;

void ShownWindows::settle() {
    // Already posted events go first, then whatever else is pending.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace bench

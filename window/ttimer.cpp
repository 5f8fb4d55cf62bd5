/*
 * Runs a Qt timer that holds one slot of a shared pool while running; a nonzero timer id means
 * both are held.
 */
#include "ttimer.h"

#include "tapplication.h"

#include <QTimerEvent>

#include <algorithm>

namespace window {

TTimer::TTimer(TApplication& application, TimerPool& pool, QObject* parent)
    : QObject(parent), application_(&application), pool_(&pool) {}

TTimer::~TTimer() {
    stop();
}

void TTimer::setEnabled(bool value) {
    if (value == Enabled()) {
        return;
    }
    if (value) {
        start();
    } else {
        stop();
    }
}

void TTimer::setInterval(std::int32_t intervalMs) {
    if (intervalMs == interval_) {
        return;
    }
    interval_ = intervalMs;
    // Restarting counts the new period from now; if start() throws, the timer stays off but keeps
    // the new interval.
    if (Enabled()) {
        stop();
        start();
    }
}

std::int32_t TTimer::periodMs() const {
    return std::max(interval_, kMinimumPeriodMs);
}

void TTimer::start() {
    if (!pool_->acquire()) {
        throw ETimerError();
    }
    timerId_ = startTimer(periodMs(), Qt::PreciseTimer);
    // Qt returns 0 on failure; stop() would then return early, so the slot goes back here.
    if (timerId_ == 0) {
        pool_->release();
        throw ETimerError();
    }
}

void TTimer::stop() {
    if (timerId_ == 0) {
        return;
    }
    killTimer(timerId_);
    timerId_ = 0;
    pool_->release();
}

void TTimer::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timerId_) {
        QObject::timerEvent(event);
        return;
    }
    // Without a handler the timer keeps running and its ticks do nothing.
    if (OnTimer) {
        application_->HandleEvent([this] { OnTimer(this); });
    }
}

} // namespace window

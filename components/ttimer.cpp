#include "ttimer.h"

#include "tapplication.h"

#include <algorithm>

namespace components {

TTimer::TTimer(TApplication& application, TimerPool& pool)
    : application_(&application), pool_(&pool) {}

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
    system_ = application_->widgets().startTimer(periodMs(), *this);
    if (!system_) {
        pool_->release();
        throw ETimerError();
    }
}

void TTimer::stop() {
    if (!system_) {
        return;
    }
    system_.reset();
    pool_->release();
}

void TTimer::timerTick() {
    if (OnTimer) {
        application_->HandleEvent([this] { OnTimer(this); });
    }
}

} // namespace components

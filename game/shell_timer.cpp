#include "shell_timer.h"

namespace game {

void ShellTimer::setEnabled(bool value) {
    if (value == enabled_) {
        return;
    }
    if (value) {
        // Stored only once the platform has started it: a timer that failed to start stays off
        // and the next attempt tries again.
        platform_->startTimer(shell_, interval_);
    } else {
        platform_->stopTimer(shell_);
    }
    enabled_ = value;
}

void ShellTimer::setInterval(std::int32_t intervalMs) {
    if (intervalMs == interval_) {
        return;
    }
    interval_ = intervalMs;
    if (enabled_) {
        // A running timer starts afresh with its new period, as switching it on would.
        platform_->stopTimer(shell_);
        enabled_ = false;
        setEnabled(true);
    }
}

} // namespace game

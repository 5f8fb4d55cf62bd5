#pragma once

#include "direction.h"

#include <cstdint>

namespace game {

// The platform's timers. Starting one may fail by throwing; the switch is then not made.
class TimerSwitch {
public:
    virtual void startTimer(Direction shell, std::int32_t intervalMs) = 0;
    virtual void stopTimer(Direction shell) = 0;

protected:
    ~TimerSwitch() = default;
};

class ShellTimer {
public:
    ShellTimer(Direction shell, std::int32_t intervalMs, TimerSwitch& platform)
        : shell_(shell), interval_(intervalMs), platform_(&platform) {}

    ShellTimer(const ShellTimer&) = delete;
    ShellTimer& operator=(const ShellTimer&) = delete;

    Direction shell() const { return shell_; }
    bool Enabled() const { return enabled_; }
    std::int32_t Interval() const { return interval_; }

    // Acts only on a change, so switching on a running timer does not restart its period.
    void setEnabled(bool value);
    void setInterval(std::int32_t intervalMs);

private:
    Direction shell_;
    bool enabled_ = false;
    std::int32_t interval_;
    TimerSwitch* platform_;
};

} // namespace game

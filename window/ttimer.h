#pragma once

#include "timer_pool.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace window {

class TApplication;

inline constexpr const char* kNoTimersMessage = "Not enough timers available";

class ETimerError : public std::runtime_error {
public:
    ETimerError() : std::runtime_error(kNoTimersMessage) {}
};

// A periodic timer: Enabled, Interval and OnTimer. Intervals below 10 ms run at 10 ms, as on
// the system the game was made for, on a precise timer so that a shell flies steadily.
class TTimer : public QObject {
public:
    static constexpr std::int32_t kMinimumPeriodMs = 10;

    TTimer(TApplication& application, TimerPool& pool, QObject* parent = nullptr);
    ~TTimer() override;

    bool Enabled() const { return timerId_ != 0; }
    // Acts only on a change; switching on starts afresh, so the first tick comes one period
    // later. Throws ETimerError when no system timer is left, and then stays off.
    void setEnabled(bool value);

    std::int32_t Interval() const { return interval_; }
    void setInterval(std::int32_t intervalMs);

    std::function<void(QObject* Sender)> OnTimer;

    std::int32_t periodMs() const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void start();
    void stop();

    TApplication* application_;
    TimerPool* pool_;
    std::int32_t interval_ = 1000;
    int timerId_ = 0;
};

} // namespace window

#pragma once

#include "timer_pool.h"
#include "tobject.h"
#include "widget_set.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace components {

class TApplication;

inline constexpr const char* kNoTimersMessage = "Not enough timers available";

class ETimerError : public std::runtime_error {
public:
    ETimerError() : std::runtime_error(kNoTimersMessage) {}
};

// A periodic timer: Enabled, Interval and OnTimer. Intervals below 10 ms run at 10 ms, as on
// the system the game was made for.
class TTimer : public TObject, private TimerClient {
public:
    static constexpr std::int32_t kMinimumPeriodMs = 10;

    TTimer(TApplication& application, TimerPool& pool);
    ~TTimer() override;

    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const { return system_ != nullptr; }
    // Acts only on a change; switching on starts afresh, so the first tick comes one period
    // later. Throws ETimerError when no system timer is left, and then stays off.
    void setEnabled(bool value);

    std::int32_t Interval() const { return interval_; }
    void setInterval(std::int32_t intervalMs);

    std::function<void(TObject* Sender)> OnTimer;

    std::int32_t periodMs() const;

private:
    void start();
    void stop();
    void timerTick() override;

    TApplication* application_;
    TimerPool* pool_;
    std::int32_t interval_ = 1000;
    std::unique_ptr<SystemTimer> system_;
};

} // namespace components

#pragma once

#include "components/trace.h"
#include "components/widget_set.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace widgets::win32 {

// How steadily one timer's ticks came over about a second: their rate and the longest wait
// between two of them.
struct TickReport {
    std::int32_t perSecond = 0;
    std::int64_t longestGapUs = 0;
    friend bool operator==(const TickReport&, const TickReport&) = default;
};

// Counts one timer's ticks from its start; at the first tick a second or more after the count
// began it gives their rate and begins again, so that the trace of a run on any machine shows
// the rate that its timers really reach.
class TickRate {
public:
    explicit TickRate(std::int64_t startUs) : since_(startUs), last_(startUs) {}

    std::optional<TickReport> tick(std::int64_t nowUs);

private:
    std::int64_t since_;
    std::int64_t last_;
    std::int64_t count_ = 0;
    std::int64_t longestGap_ = 0;
};

// The system timers. Each runs on a high-resolution waitable timer, whose ticks one thread of
// their own posts to a message-only window of the UI thread, so that every message loop hands
// them out, the error box's, a scroll bar drag's and the move and size loop's included. Every
// handler runs on the UI thread. One object outlives them all, because a timer may be stopped
// from inside its own tick.
class Win32Timers {
public:
    // With the trace enabled, each timer writes its tick rate there about once a second.
    Win32Timers(HINSTANCE instance, components::Trace trace);
    ~Win32Timers();

    Win32Timers(const Win32Timers&) = delete;
    Win32Timers& operator=(const Win32Timers&) = delete;

    // Periods below USER_TIMER_MINIMUM (10 ms) run at it; none when Windows has no timer left.
    std::unique_ptr<components::SystemTimer> start(std::int32_t periodMs,
                                                   components::TimerClient& client);

    // From a quit until the loop that it ends: ticks are dropped, as Windows hands out a
    // pending WM_QUIT only once no posted message is left, and a tick is one.
    void holdTicks() { held_ = true; }
    void releaseTicks() { held_ = false; }

private:
    class Timer;
    class Clocks;
    struct Running {
        UINT_PTR id;
        components::TimerClient* client;
        TickRate rate;
    };

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void tick(UINT_PTR id);
    void stop(UINT_PTR id);

    HINSTANCE instance_;
    components::Trace trace_;
    ATOM class_ = 0;
    HWND window_ = nullptr;
    UINT_PTR nextId_ = 1;
    bool held_ = false;
    std::vector<Running> running_;
    // The clients whose tick handler is running now.
    std::vector<components::TimerClient*> ticking_;
    // Started with the first timer, so that a program that never starts one has no thread.
    std::unique_ptr<Clocks> clocks_;
};

} // namespace widgets::win32

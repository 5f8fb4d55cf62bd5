#pragma once

#include "components/widget_set.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace widgets::win32 {

// The system timers: SetTimer on a message-only window of their own, so that ticks reach them
// through every message loop, the error box's and a scroll bar drag's included. One object
// outlives them all, because a timer may be stopped from inside its own tick.
class Win32Timers {
public:
    explicit Win32Timers(HINSTANCE instance);
    ~Win32Timers();

    Win32Timers(const Win32Timers&) = delete;
    Win32Timers& operator=(const Win32Timers&) = delete;

    // Periods below USER_TIMER_MINIMUM (10 ms) run at it; none when Windows has no timer left.
    std::unique_ptr<components::SystemTimer> start(std::int32_t periodMs,
                                                   components::TimerClient& client);

private:
    class Timer;
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void tick(UINT_PTR id);
    void stop(UINT_PTR id);

    HINSTANCE instance_;
    ATOM class_ = 0;
    HWND window_ = nullptr;
    UINT_PTR nextId_ = 1;
    std::vector<std::pair<UINT_PTR, components::TimerClient*>> running_;
    // The clients whose tick handler is running now.
    std::vector<components::TimerClient*> ticking_;
};

} // namespace widgets::win32

#include "win32_timers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace widgets::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TankTimers";

// Posted to the timers' window for a tick; wParam names the timer.
constexpr UINT kTickMessage = WM_APP;

// Windows 10 1803 and later; MinGW's headers do not name it yet.
constexpr DWORD kHighResolutionTimer = 0x00000002; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;

std::int64_t microsecondsNow() {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER counter{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return counter.QuadPart / frequency.QuadPart * kMicrosecondsPerSecond +
           counter.QuadPart % frequency.QuadPart * kMicrosecondsPerSecond / frequency.QuadPart;
}

// A periodic waitable timer whose first tick comes one period from now.
HANDLE startClock(std::int32_t periodMs) {
    HANDLE clock = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
    if (clock == nullptr) {
        // Older Windows: a timer at the system's resolution, which is still a tick per period on
        // average.
        clock = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    if (clock == nullptr) {
        return nullptr;
    }
    LARGE_INTEGER due{};
    due.QuadPart = -10'000LL * periodMs; // relative, in units of 100 ns
    if (SetWaitableTimer(clock, &due, periodMs, nullptr, nullptr, FALSE) == FALSE) {
        CloseHandle(clock);
        return nullptr;
    }
    return clock;
}

} // namespace

std::optional<TickReport> TickRate::tick(std::int64_t nowUs) {
    ++count_;
    longestGap_ = std::max(longestGap_, nowUs - last_);
    last_ = nowUs;
    const std::int64_t elapsed = nowUs - since_;
    if (elapsed < kMicrosecondsPerSecond) {
        return std::nullopt;
    }
    const TickReport report{
        static_cast<std::int32_t>(
            std::llround(static_cast<double>(count_) * static_cast<double>(kMicrosecondsPerSecond) /
                         static_cast<double>(elapsed))),
        longestGap_};
    since_ = nowUs;
    count_ = 0;
    longestGap_ = 0;
    return report;
}

// Why not SetTimer: Windows hands out WM_TIMER at the system timer's resolution, 15.6 ms by
// default, so that a 10 ms timer gives about 64 uneven ticks a second; timeBeginPeriod would
// raise the clock interrupt rate of the whole machine while a shell flies, and Windows 11 may
// ignore it while the window is hidden. A high-resolution waitable timer keeps its own period. Only
// a loop that waits for its handle sees it, though, and the error box, a scroll bar drag and the
// move and size loop run loops of Windows' own; a posted message reaches them all. So this thread
// waits for the timers and posts one message per tick, at most one of each timer at a time (as
// Windows merges WM_TIMER), and calls nothing of the program.
class Win32Timers::Clocks {
public:
    explicit Clocks(HWND window) : window_(window) {
        changed_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (changed_ == nullptr) {
            throw std::runtime_error("no event for the timers' thread");
        }
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            CloseHandle(changed_);
            throw;
        }
    }

    ~Clocks() {
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
        }
        SetEvent(changed_);
        thread_.join();
        for (const Clock& clock : clocks_) {
            CloseHandle(clock.handle);
        }
        for (const HANDLE handle : retired_) {
            CloseHandle(handle);
        }
        CloseHandle(changed_);
    }

    Clocks(const Clocks&) = delete;
    Clocks& operator=(const Clocks&) = delete;

    // False when Windows has no timer left, or the thread can wait for no more.
    bool start(UINT_PTR id, std::int32_t periodMs) {
        const std::lock_guard lock(mutex_);
        if (clocks_.size() + 1 >= MAXIMUM_WAIT_OBJECTS) {
            return false;
        }
        const HANDLE handle = startClock(periodMs);
        if (handle == nullptr) {
            return false;
        }
        clocks_.push_back({id, handle, false});
        SetEvent(changed_);
        return true;
    }

    void stop(UINT_PTR id) {
        const std::lock_guard lock(mutex_);
        const auto clock = find(id);
        if (clock == clocks_.end()) {
            return;
        }
        CancelWaitableTimer(clock->handle);
        // The thread may be waiting for the handle: it closes it once it no longer is.
        retired_.push_back(clock->handle);
        clocks_.erase(clock);
        SetEvent(changed_);
    }

    // The timer's tick has left the queue: the next one may be posted.
    void taken(UINT_PTR id) {
        const std::lock_guard lock(mutex_);
        if (const auto clock = find(id); clock != clocks_.end()) {
            clock->posted = false;
        }
    }

private:
    struct Clock {
        UINT_PTR id;
        HANDLE handle;
        bool posted;
    };

    std::vector<Clock>::iterator find(UINT_PTR id) {
        return std::find_if(clocks_.begin(), clocks_.end(),
                            [id](const Clock& clock) { return clock.id == id; });
    }

    void run() {
        std::vector<HANDLE> handles;
        std::vector<UINT_PTR> ids;
        for (;;) {
            {
                const std::lock_guard lock(mutex_);
                for (const HANDLE handle : retired_) {
                    CloseHandle(handle);
                }
                retired_.clear();
                if (ending_) {
                    return;
                }
                // The change event first: of several handles that are signalled, a wait reports
                // the first.
                handles.assign(1, changed_);
                ids.assign(1, 0);
                for (const Clock& clock : clocks_) {
                    handles.push_back(clock.handle);
                    ids.push_back(clock.id);
                }
            }
            for (;;) {
                const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(handles.size()),
                                                            handles.data(), FALSE, INFINITE);
                if (result == WAIT_FAILED) {
                    // Only a closed handle fails a wait, and none is closed while waited for:
                    // should one be, the ticks stop rather than spin.
                    return;
                }
                const DWORD index = result - WAIT_OBJECT_0;
                if (index == 0 || index >= handles.size()) {
                    break;
                }
                post(ids[index]);
            }
        }
    }

    void post(UINT_PTR id) {
        {
            const std::lock_guard lock(mutex_);
            const auto clock = find(id);
            if (clock == clocks_.end() || clock->posted) {
                return;
            }
            clock->posted = true;
        }
        if (PostMessageW(window_, kTickMessage, id, 0) == FALSE) {
            // A full queue: the tick is lost, the next one is tried.
            taken(id);
        }
    }

    HWND window_;
    HANDLE changed_ = nullptr;
    std::mutex mutex_;
    std::vector<Clock> clocks_;
    std::vector<HANDLE> retired_;
    bool ending_ = false;
    std::thread thread_;
};

class Win32Timers::Timer final : public components::SystemTimer {
public:
    Timer(Win32Timers& timers, UINT_PTR id) : timers_(&timers), id_(id) {}
    ~Timer() override { timers_->stop(id_); }

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

private:
    Win32Timers* timers_;
    UINT_PTR id_;
};

Win32Timers::Win32Timers(HINSTANCE instance, components::Trace trace)
    : instance_(instance), trace_(std::move(trace)) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Win32Timers::windowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    class_ = RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                              nullptr);
    if (window_ == nullptr) {
        throw std::runtime_error("no window for the timers");
    }
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Timers::~Win32Timers() {
    // The thread goes first: nothing is posted to a window that has gone.
    clocks_.reset();
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    if (class_ != 0) {
        UnregisterClassW(kClassName, instance_);
    }
}

std::unique_ptr<components::SystemTimer> Win32Timers::start(std::int32_t periodMs,
                                                            components::TimerClient& client) {
    if (!clocks_) {
        try {
            clocks_ = std::make_unique<Clocks>(window_);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    // Never an id used before: a tick of a stopped timer that is still on its way finds nothing.
    const UINT_PTR id = nextId_++;
    if (!clocks_->start(id, std::max<std::int32_t>(periodMs, USER_TIMER_MINIMUM))) {
        return nullptr;
    }
    running_.push_back({id, &client, TickRate(microsecondsNow())});
    return std::make_unique<Timer>(*this, id);
}

void Win32Timers::stop(UINT_PTR id) {
    clocks_->stop(id);
    std::erase_if(running_, [id](const Running& timer) { return timer.id == id; });
}

void Win32Timers::tick(UINT_PTR id) {
    if (clocks_) {
        clocks_->taken(id);
    }
    if (held_) {
        return;
    }
    const auto timer = std::find_if(running_.begin(), running_.end(),
                                    [id](const Running& t) { return t.id == id; });
    if (timer == running_.end()) {
        return;
    }
    components::TimerClient* client = timer->client;
    // Windows goes on handing out ticks inside modal loops: while a tick's handler has its
    // error box open, further ticks of the same timer are dropped, not handled inside it.
    if (std::find(ticking_.begin(), ticking_.end(), client) != ticking_.end()) {
        return;
    }
    if (trace_.enabled()) {
        if (const auto report = timer->rate.tick(microsecondsNow())) {
            trace_.line("ticks/s", report->perSecond);
            trace_.line("ticks gap max us",
                        static_cast<int>(std::min<std::int64_t>(report->longestGapUs,
                                                                std::numeric_limits<int>::max())));
        }
    }
    ticking_.push_back(client);
    client->timerTick(); // may stop this timer, or start others
    std::erase(ticking_, client);
}

LRESULT CALLBACK Win32Timers::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* timers = reinterpret_cast<Win32Timers*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == kTickMessage && timers != nullptr) {
        timers->tick(wParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace widgets::win32

#include "win32_timers.h"

#include <algorithm>
#include <stdexcept>

namespace widgets::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TankTimers";

} // namespace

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

Win32Timers::Win32Timers(HINSTANCE instance) : instance_(instance) {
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
    for (const auto& [id, client] : running_) {
        KillTimer(window_, id);
    }
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    if (class_ != 0) {
        UnregisterClassW(kClassName, instance_);
    }
}

std::unique_ptr<components::SystemTimer> Win32Timers::start(std::int32_t periodMs,
                                                            components::TimerClient& client) {
    // Never an id used before: a tick of a stopped timer that is still on its way finds nothing.
    const UINT_PTR id = nextId_++;
    if (SetTimer(window_, id, static_cast<UINT>(std::max(periodMs, 0)), nullptr) == 0) {
        return nullptr;
    }
    running_.emplace_back(id, &client);
    return std::make_unique<Timer>(*this, id);
}

void Win32Timers::stop(UINT_PTR id) {
    KillTimer(window_, id);
    std::erase_if(running_, [id](const auto& timer) { return timer.first == id; });
}

void Win32Timers::tick(UINT_PTR id) {
    const auto timer = std::find_if(running_.begin(), running_.end(),
                                    [id](const auto& t) { return t.first == id; });
    if (timer == running_.end()) {
        return;
    }
    components::TimerClient* client = timer->second;
    // Windows goes on handing out ticks inside modal loops: while a tick's handler has its
    // error box open, further ticks of the same timer are dropped, not handled inside it.
    if (std::find(ticking_.begin(), ticking_.end(), client) != ticking_.end()) {
        return;
    }
    ticking_.push_back(client);
    client->timerTick(); // may stop this timer, or start others
    std::erase(ticking_, client);
}

LRESULT CALLBACK Win32Timers::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* timers = reinterpret_cast<Win32Timers*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_TIMER && timers != nullptr) {
        timers->tick(wParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace widgets::win32

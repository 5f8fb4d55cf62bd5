// The floor that Windows sets for the game: a maximized window that fills what it is asked to
// repaint with the colour of the game's window (the active border's) and draws nothing else. With
// its ticker on, a 10 ms timer of the game's kind, a high-resolution waitable timer whose ticks a
// thread posts to the window, asks for one shell-sized strip per tick, which is all that a shell
// flying right needs; or, with --grow-bar, it lengthens the range of its horizontal scroll bar by
// a shell's step instead, which is all that a shell past the right edge changes on the screen.
// bench/run measures the game against it under Wine.

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {

constexpr RECT kTickArea{400, 248, 400 + 27, 248 + 9};
constexpr RECT kKeyArea{8, 56, 8 + 41, 56 + 41};
constexpr LONG kTickMs = 10;
constexpr int kShellStep = 10;
constexpr int kShellWidth = 27;
constexpr UINT kTickMessage = WM_APP;
constexpr UINT_PTR kSetTimerId = 1;
// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, which MinGW's headers do not name yet.
constexpr DWORD kHighResolutionTimer = 0x00000002;

enum class Mode {
    idle,                // stays until closed
    quitAfterFirstFrame, // closes itself once it has painted
    tickOnSpace,         // space starts the ticker, as a shot starts a shell; "s" stops it, as a
                         // turn down stops a shell flying up; any other key repaints a
                         // tank-sized box, as a turn does
};

// A high-resolution waitable timer and the thread that posts its ticks, at most one waiting in
// the queue at a time.
class Ticker {
public:
    explicit Ticker(HWND window) : window_(window) {
        clock_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
        stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        LARGE_INTEGER due{};
        due.QuadPart = -10'000LL * kTickMs;
        SetWaitableTimer(clock_, &due, kTickMs, nullptr, nullptr, FALSE);
        thread_ = std::thread([this] { run(); });
    }
    ~Ticker() {
        SetEvent(stop_);
        thread_.join();
        CloseHandle(clock_);
        CloseHandle(stop_);
    }
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    void taken() { posted_ = false; }

private:
    void run() {
        const HANDLE handles[] = {stop_, clock_};
        while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
            if (!posted_.exchange(true)) {
                PostMessageW(window_, kTickMessage, 0, 0);
            }
        }
    }

    HWND window_;
    HANDLE clock_ = nullptr;
    HANDLE stop_ = nullptr;
    std::atomic<bool> posted_{false};
    std::thread thread_;
};

struct State {
    Mode mode = Mode::idle;
    bool useSetTimer = false; // the ticker on SetTimer instead, for comparison
    bool growBar = false;
    int clientWidth = 0;
    int barMaximum = 0;
    HBRUSH background = nullptr;
    bool painted = false;
    bool ticking = false;
    std::unique_ptr<Ticker> ticker;
};

void tick(HWND window, State& state) {
    if (!state.growBar) {
        InvalidateRect(window, &kTickArea, FALSE);
        return;
    }
    // As the game's bar while its shell flies on past the right edge: the view stays at the
    // left end, the range grows.
    if (state.barMaximum == 0) {
        state.barMaximum = state.clientWidth + kShellWidth;
    }
    state.barMaximum += kShellStep;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMax = state.barMaximum - 1;
    info.nPage = static_cast<UINT>(state.clientWidth);
    SetScrollInfo(window, SB_HORZ, &info, TRUE);
}

void startTicker(HWND window, State& state) {
    state.ticking = true;
    if (state.useSetTimer) {
        SetTimer(window, kSetTimerId, kTickMs, nullptr);
    } else {
        state.ticker = std::make_unique<Ticker>(window);
    }
}

void stopTicker(HWND window, State& state) {
    state.ticking = false;
    KillTimer(window, kSetTimerId);
    state.ticker.reset();
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* known = reinterpret_cast<State*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (known == nullptr) {
        // Still inside CreateWindowExW.
        return DefWindowProcW(window, message, wParam, lParam);
    }
    State& state = *known;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, state.background);
        EndPaint(window, &paint);
        if (state.mode == Mode::quitAfterFirstFrame && !state.painted) {
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
        state.painted = true;
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // WM_PAINT fills everything it is asked to
    case WM_CHAR:
        if (state.mode != Mode::tickOnSpace) {
            break;
        }
        if (wParam == ' ') {
            if (!state.ticking) {
                startTicker(window, state);
            }
            return 0;
        }
        if (wParam == 's') {
            stopTicker(window, state);
        }
        InvalidateRect(window, &kKeyArea, FALSE);
        return 0;
    case kTickMessage:
        if (state.ticker) {
            state.ticker->taken();
            tick(window, state);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kSetTimerId && state.ticking) {
            tick(window, state);
            return 0;
        }
        break;
    case WM_SIZE:
        state.clientWidth = LOWORD(lParam);
        break;
    case WM_DESTROY:
        stopTicker(window, state);
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char* argv[]) {
    State state;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quit-after-first-frame") == 0) {
            state.mode = Mode::quitAfterFirstFrame;
        } else if (std::strcmp(argv[i], "--tick-on-space") == 0) {
            state.mode = Mode::tickOnSpace;
        } else if (std::strcmp(argv[i], "--set-timer") == 0) {
            state.useSetTimer = true;
        } else if (std::strcmp(argv[i], "--grow-bar") == 0) {
            state.growBar = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--quit-after-first-frame |\n"
                         "           --tick-on-space [--set-timer] [--grow-bar]]\n",
                         argv[0]);
            return 2;
        }
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    state.background = GetSysColorBrush(COLOR_ACTIVEBORDER);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"TankBareWindow";
    if (RegisterClassExW(&windowClass) == 0) {
        return 1;
    }
    // As the game's window: an overlapped window with its own scroll bars, hidden while there is
    // nothing to scroll.
    const HWND window =
        CreateWindowExW(0, windowClass.lpszClassName, L"",
                        WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    ShowScrollBar(window, SB_BOTH, FALSE);
    ShowWindow(window, SW_SHOWMAXIMIZED);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

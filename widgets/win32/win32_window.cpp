#include "win32_window.h"

#include "dc_surface.h"
#include "key_characters.h"
#include "scroll_bar_range.h"

#include <algorithm>
#include <limits>
#include <span>
#include <stdexcept>
#include <utility>

namespace widgets::win32 {

namespace {

using components::Orientation;

// Posted to the window just before an error box opens over it, so that it is handled inside the
// box's own loop, after the box has disabled its owner.
constexpr UINT kErrorBoxOpen = WM_APP + 1;

std::size_t indexOf(Orientation bar) {
    return bar == Orientation::horizontal ? 0 : 1;
}

int win32Bar(Orientation bar) {
    return bar == Orientation::horizontal ? SB_HORZ : SB_VERT;
}

LONG_PTR barStyle(Orientation bar) {
    return bar == Orientation::horizontal ? WS_HSCROLL : WS_VSCROLL;
}

LONG clampToLong(std::int64_t value) {
    return static_cast<LONG>(std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(),
                                                      std::numeric_limits<LONG>::max()));
}

RECT rectOf(const game::Box& box) {
    return {box.Left, box.Top, clampToLong(std::int64_t{box.Left} + box.Width),
            clampToLong(std::int64_t{box.Top} + box.Height)};
}

game::Box boxOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// A window's placement is in workspace coordinates: counted from the top-left corner of its
// monitor's work area, which a taskbar along the top or left edge moves off the monitor's.
POINT workspaceOrigin(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor == nullptr || GetMonitorInfoW(monitor, &info) == FALSE) {
        return {0, 0};
    }
    return {info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
}

} // namespace

Win32Window::Win32Window(ATOM windowClass, HINSTANCE instance, components::WindowEvents& events)
    : events_(&events) {
    window_ =
        CreateWindowExW(0, MAKEINTATOM(windowClass), L"",
                        WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (window_ == nullptr) {
        throw std::runtime_error("Error creating window");
    }
    // The window's own bars start hidden, with nothing to scroll, as the components' bars do.
    for (const int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO empty{};
        empty.cbSize = sizeof empty;
        empty.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        SetScrollInfo(window_, bar, &empty, FALSE);
    }
    ShowScrollBar(window_, SB_BOTH, FALSE);
    room_ = measuredRoom();
    reportedClient_ = clientSize();
    // Reports begin only now: the form that receives them is still being made meanwhile.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Window::~Win32Window() {
    // Nothing may reach the form while the window goes.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

LRESULT CALLBACK Win32Window::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handleMessage(message, wParam, lParam);
}

void Win32Window::show(const game::Box& restored, components::ShowState state) {
    shown_ = true;
    RECT normal = rectOf(restored);
    const POINT origin = workspaceOrigin(MonitorFromRect(&normal, MONITOR_DEFAULTTOPRIMARY));
    OffsetRect(&normal, -origin.x, -origin.y);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window_, &placement);
    placement.flags = 0;
    placement.showCmd = SW_HIDE;
    placement.rcNormalPosition = normal;
    SetWindowPlacement(window_, &placement);
    switch (state) {
    case components::ShowState::minimized:
        // Without activation, as a launcher's minimized start asks.
        ShowWindow(window_, SW_SHOWMINNOACTIVE);
        return;
    case components::ShowState::maximized:
        ShowWindow(window_, SW_SHOWMAXIMIZED);
        break;
    case components::ShowState::normal:
        ShowWindow(window_, SW_SHOWNORMAL);
        break;
    }
    // Active, the window holds the keyboard focus itself: it has no child that could.
    SetFocus(window_);
}

bool Win32Window::visible() const {
    return IsWindowVisible(window_) != FALSE;
}

components::Size Win32Window::clientSize() const {
    if (IsIconic(window_) != FALSE) {
        const components::Size bar = scrollBarThickness();
        return {std::max(0, room_.Width - (barShown(Orientation::vertical) ? bar.Width : 0)),
                std::max(0, room_.Height - (barShown(Orientation::horizontal) ? bar.Height : 0))};
    }
    RECT client{};
    GetClientRect(window_, &client);
    return {client.right, client.bottom};
}

components::Size Win32Window::clientRoom() const {
    return IsIconic(window_) != FALSE ? room_ : measuredRoom();
}

components::Size Win32Window::measuredRoom() const {
    RECT client{};
    GetClientRect(window_, &client);
    const components::Size bar = scrollBarThickness();
    return {client.right + (barShown(Orientation::vertical) ? bar.Width : 0),
            client.bottom + (barShown(Orientation::horizontal) ? bar.Height : 0)};
}

components::Size Win32Window::scrollBarThickness() const {
    return {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
}

bool Win32Window::barShown(Orientation bar) const {
    return (GetWindowLongPtrW(window_, GWL_STYLE) & barStyle(bar)) != 0;
}

const components::ScrollBar& Win32Window::barSettings(Orientation bar) const {
    return bar == Orientation::horizontal ? bars_.horizontal : bars_.vertical;
}

void Win32Window::setScrollBars(const components::ScrollBars& bars) {
    // The form asks on every move of a picture, mostly for the bars it already has: those leave
    // the bars, and so their positions, as they are.
    if (bars == bars_) {
        return;
    }
    // Showing or hiding a bar resizes the client area, which the form hears of (WM_SIZE) from
    // inside these calls.
    const components::ScrollBars before = std::exchange(bars_, bars);
    applyBar(Orientation::horizontal, bars.horizontal, before.horizontal);
    applyBar(Orientation::vertical, bars.vertical, before.vertical);
    // A range that no longer holds a thumb has pulled it back; the view follows.
    reportPosition(Orientation::horizontal);
    reportPosition(Orientation::vertical);
}

void Win32Window::applyBar(Orientation bar, const components::ScrollBar& wanted,
                           const components::ScrollBar& before) {
    const Win32Range range = win32Range(wanted);
    if (range != win32Range(before)) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMax = range.nMax;
        info.nPage = range.nPage;
        // Win32 shows or hides the bar here too, by whether the range leaves anything to scroll.
        // Redrawn at once: under Wine a new range that moves no pixel of the thumb costs nothing
        // to redraw, and a redraw put off to the window's next paint costs about a tenth more.
        SetScrollInfo(window_, win32Bar(bar), &info, TRUE);
    }
    if (barShown(bar) != wanted.shown) {
        ShowScrollBar(window_, win32Bar(bar), wanted.shown ? TRUE : FALSE);
    }
}

void Win32Window::reportPosition(Orientation bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    if (GetScrollInfo(window_, win32Bar(bar), &info) == FALSE) {
        return;
    }
    std::int32_t& known = positions_[indexOf(bar)];
    if (info.nPos != known) {
        known = info.nPos;
        events_->scrolledTo(bar, known);
    }
}

void Win32Window::scrollContent(std::int32_t dx, std::int32_t dy) {
    ScrollWindowEx(window_, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
}

void Win32Window::invalidate(const game::Box& rect) {
    const RECT area = rectOf(rect);
    InvalidateRect(window_, &area, FALSE);
}

void Win32Window::invalidateAll() {
    InvalidateRect(window_, nullptr, FALSE);
}

void Win32Window::errorBoxOpening() {
    ++errorBoxesOpen_;
    PostMessageW(window_, kErrorBoxOpen, 0, 0);
}

void Win32Window::errorBoxClosed() {
    --errorBoxesOpen_;
}

LRESULT Win32Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        // The form fills the background itself, only where something changed: nothing blinks.
        return 1;
    case WM_WINDOWPOSCHANGED:
        frameMoved();
        break; // DefWindowProc goes on with WM_MOVE and WM_SIZE
    case WM_MOVE:
        frameMoved();
        return 0;
    case WM_SIZE:
        frameMoved();
        if (wParam != SIZE_MINIMIZED) {
            clientChanged();
        }
        return 0;
    case WM_CHAR:
        typed(wParam);
        return 0;
    case WM_HSCROLL:
        scrollRequested(Orientation::horizontal, LOWORD(wParam));
        return 0;
    case WM_VSCROLL:
        scrollRequested(Orientation::vertical, LOWORD(wParam));
        return 0;
    case WM_DPICHANGED:
        moveToDensity(*reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        if (wheelTurned(message, wParam, lParam)) {
            return 0;
        }
        break;
    case WM_SYSCOLORCHANGE:
        events_->systemColoursChanged();
        return 0;
    case WM_CLOSE:
        // The components end the loop and destroy the window afterwards.
        events_->closed();
        return 0;
    case WM_MOUSEACTIVATE:
        if (errorBoxesOpen_ > 0) {
            // A click on the window waits for the box, but a close goes through (Wine asks
            // through a click on the close button when the window manager closes the window).
            return LOWORD(lParam) == HTCLOSE ? MA_NOACTIVATE : MA_NOACTIVATEANDEAT;
        }
        break;
    case kErrorBoxOpen:
        // Wine drops the window manager's request to close a disabled window, and the box has
        // just disabled its owner: the window stays enabled and refuses keys and clicks itself.
        if (errorBoxesOpen_ > 0 && IsWindowEnabled(window_) == FALSE) {
            EnableWindow(window_, TRUE);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Win32Window::paint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window_, &paint);
    if (dc != nullptr) {
        if (const std::span<const game::Box> region = updateRegion_.read(window_, dc);
            !region.empty()) {
            DcSurface surface(dc);
            events_->paint(region, surface);
        }
    }
    EndPaint(window_, &paint);
}

void Win32Window::moveToDensity(const RECT& suggested) {
    // The frame takes the new monitor's measure, as Windows proposes; the layout was scaled
    // once at the start and the pictures are never scaled, so the content stays as it is.
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::frameMoved() {
    if (!shown_) {
        return;
    }
    if (IsIconic(window_) == FALSE) {
        RECT outer{};
        GetWindowRect(window_, &outer);
        events_->frameChanged(boxOf(outer));
        return;
    }
    // Minimized, the frame is the one the window comes back to.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(window_, &placement) == FALSE ||
        (placement.flags & WPF_RESTORETOMAXIMIZED) != 0) {
        return; // it comes back maximized, as the form last heard
    }
    RECT normal = placement.rcNormalPosition;
    const POINT origin = workspaceOrigin(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY));
    OffsetRect(&normal, origin.x, origin.y);
    events_->frameChanged(boxOf(normal));
}

void Win32Window::clientChanged() {
    room_ = measuredRoom();
    const components::Size size = clientSize();
    // Wine repeats a size in passing.
    if (size == reportedClient_) {
        return;
    }
    reportedClient_ = size;
    events_->clientResized();
}

void Win32Window::typed(WPARAM unit) {
    if (errorBoxesOpen_ > 0) {
        return; // the keyboard belongs to the box
    }
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (const auto Key = characterFor(static_cast<char16_t>(unit), control)) {
        events_->characterTyped(*Key);
    }
}

void Win32Window::scrollRequested(Orientation bar, int request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS | SIF_TRACKPOS;
    if (GetScrollInfo(window_, win32Bar(bar), &info) == FALSE) {
        return;
    }
    // The thumb's place comes from the bar: the message carries only 16 bits of it.
    const auto target = scrollTarget(request, info.nPos, info.nTrackPos, barSettings(bar));
    if (!target) {
        return;
    }
    scrollTo(bar, *target);
}

bool Win32Window::wheelTurned(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the bars scroll the view, as on the other platform: the wheel works the bar it is
    // over, and does nothing over the playfield.
    const LRESULT hit = DefWindowProcW(window_, WM_NCHITTEST, 0, lParam);
    if (hit != HTVSCROLL && hit != HTHSCROLL) {
        return false;
    }
    if (errorBoxesOpen_ > 0) {
        return true; // the box is waited for
    }
    const Orientation bar = hit == HTVSCROLL ? Orientation::vertical : Orientation::horizontal;
    // A turn away from the player moves the view back; a tilt to the right moves it on.
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    int& rest = wheelRest_[indexOf(bar)];
    rest += message == WM_MOUSEHWHEEL ? delta : -delta;
    const int notches = rest / WHEEL_DELTA;
    rest %= WHEEL_DELTA;
    if (notches == 0) {
        return true;
    }
    UINT lines = 3;
    SystemParametersInfoW(message == WM_MOUSEHWHEEL ? SPI_GETWHEELSCROLLCHARS
                                                    : SPI_GETWHEELSCROLLLINES,
                          0, &lines, 0);
    scrollTo(bar, wheelTarget(positions_[indexOf(bar)], notches, lines, barSettings(bar)));
    return true;
}

void Win32Window::scrollTo(Orientation bar, std::int32_t position) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(window_, win32Bar(bar), &info, TRUE);
    reportPosition(bar);
}

} // namespace widgets::win32

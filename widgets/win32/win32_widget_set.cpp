#include "win32_widget_set.h"

#include "dib_picture.h"
#include "launch_request.h"
#include "text_conversion.h"
#include "win32_timers.h"
#include "win32_window.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace widgets::win32 {

namespace {

constexpr std::int32_t kDefaultPixelsPerInch = 96;

// The program's own icon is its resource 1, the one Explorer shows too; without it, Windows'.
HICON applicationIcon(HINSTANCE instance) {
    if (const HICON own = LoadIconW(instance, MAKEINTRESOURCEW(1)); own != nullptr) {
        return own;
    }
    return LoadIconW(nullptr, IDI_APPLICATION);
}

} // namespace

Win32WidgetSet::Win32WidgetSet(int argc, char** argv)
    : timers_(std::make_unique<Win32Timers>(GetModuleHandleW(nullptr),
                                            components::Trace::fromEnvironment())) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    startMinimized_ = win32::launcherAsksMinimized(arguments);
}

Win32WidgetSet::~Win32WidgetSet() {
    timers_.reset();
    if (windowClass_ != 0) {
        UnregisterClassW(className_.c_str(), GetModuleHandleW(nullptr));
    }
}

std::string Win32WidgetSet::programPath() {
    std::wstring path(MAX_PATH, L'\0');
    // Long paths do not fit MAX_PATH; the size doubles until the name fits (32,767 at most).
    while (path.size() <= 65536) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return toUtf8(path);
        }
        path.resize(path.size() * 2);
    }
    return {};
}

void Win32WidgetSet::setApplicationTitle(const std::string& title) {
    // The window's own title stays empty; the title names its window class (below), and the
    // components caption the error box with it.
    title_ = title;
}

std::int32_t Win32WidgetSet::screenPixelsPerInch() const {
    const HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        return kDefaultPixelsPerInch;
    }
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixelsPerInch > 0 ? std::min(pixelsPerInch, 10000) : kDefaultPixelsPerInch;
}

components::Colour Win32WidgetSet::systemColour(components::SystemColour colour) const {
    int index = COLOR_ACTIVEBORDER;
    switch (colour) {
    case components::SystemColour::activeBorder:
        index = COLOR_ACTIVEBORDER;
        break;
    }
    const COLORREF value = GetSysColor(index);
    return {GetRValue(value), GetGValue(value), GetBValue(value)};
}

std::unique_ptr<components::NativeWindow>
Win32WidgetSet::createWindow(components::WindowEvents& events) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (windowClass_ == 0) {
        // Named after the application, the one name the desktop's tools see besides the file's.
        className_ = toUtf16(title_.empty() ? std::string("Tank") : title_);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &Win32Window::windowProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = applicationIcon(instance);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // No background brush and no CS_HREDRAW or CS_VREDRAW: a resize damages only what it
        // uncovers, and the form paints that itself.
        windowClass.lpszClassName = className_.c_str();
        windowClass_ = RegisterClassExW(&windowClass);
        if (windowClass_ == 0) {
            throw std::runtime_error("Error creating window class");
        }
    }
    return std::make_unique<Win32Window>(windowClass_, instance, events);
}

std::unique_ptr<components::NativePicture>
Win32WidgetSet::makePicture(const sprites::Picture& picture) {
    return std::make_unique<DibPicture>(picture);
}

std::unique_ptr<components::SystemTimer>
Win32WidgetSet::startTimer(std::int32_t periodMs, components::TimerClient& client) {
    return timers_->start(periodMs, client);
}

void Win32WidgetSet::showErrorBox(components::NativeWindow* owner, const std::string& caption,
                                  const std::string& message) {
    const std::wstring text = toUtf16(message);
    const std::wstring title = toUtf16(caption);
    auto* window = static_cast<Win32Window*>(owner);
    if (window == nullptr) {
        MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
        return;
    }
    window->errorBoxOpening();
    MessageBoxW(window->handle(), text.c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
    window->errorBoxClosed();
}

bool Win32WidgetSet::runMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    timers_->releaseTicks();
    return true;
}

void Win32WidgetSet::quit() {
    // Every loop ends on it, the error box's too, which posts it again for the loops outside.
    PostQuitMessage(0);
    timers_->holdTicks();
}

} // namespace widgets::win32

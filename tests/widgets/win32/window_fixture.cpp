#include "window_fixture.h"

namespace widgets::win32::testing {

namespace {

char programName[] = "tank.exe";
char* arguments[] = {programName, nullptr};

} // namespace

void settle() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool settleUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        settle();
    }
    return true;
}

WindowTest::WindowTest() : widgets_(1, arguments) {
    widgets_.setApplicationTitle("Tank");
    native_ = widgets_.createWindow(events_);
}

WindowTest::~WindowTest() {
    native_.reset();
    settle();
}

void WindowTest::showRestored() {
    native_->show({100, 80, 400, 300}, components::ShowState::normal);
    settle();
}

} // namespace widgets::win32::testing

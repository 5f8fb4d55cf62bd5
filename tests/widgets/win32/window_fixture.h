#pragma once

#include "components/widget_set.h"
#include "widgets/win32/win32_widget_set.h"
#include "widgets/win32/win32_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Readable failures: gtest would otherwise print raw bytes.
namespace game {
inline void PrintTo(const Box& box, std::ostream* out) {
    *out << '{' << box.Left << ", " << box.Top << ", " << box.Width << " x " << box.Height << '}';
}
} // namespace game
namespace sprites {
inline void PrintTo(const Rgb& rgb, std::ostream* out) {
    *out << '(' << int{rgb.r} << ", " << int{rgb.g} << ", " << int{rgb.b} << ')';
}
} // namespace sprites
namespace components {
inline void PrintTo(const Size& size, std::ostream* out) {
    *out << size.Width << " x " << size.Height;
}
} // namespace components

namespace widgets::win32::testing {

using Scroll = std::pair<components::Orientation, std::int32_t>;

// A timer's client that does what a test asks at each tick.
struct Ticks final : components::TimerClient {
    int count = 0;
    std::function<void()> onTick;
    void timerTick() override {
        ++count;
        if (onTick) {
            onTick();
        }
    }
};

// What a window reported, in order; a form that only listens.
struct RecordingEvents final : components::WindowEvents {
    std::vector<game::Box> frames;
    int clientResizes = 0;
    std::string typed;
    std::vector<std::vector<game::Box>> paints;
    std::vector<Scroll> scrolls;
    int colourChanges = 0;
    int closes = 0;
    std::function<void()> whenClosed;

    void frameChanged(const game::Box& outer) override { frames.push_back(outer); }
    void clientResized() override { ++clientResizes; }
    void characterTyped(char Key) override { typed.push_back(Key); }
    void paint(std::span<const game::Box> region, components::Surface& surface) override {
        paints.emplace_back(region.begin(), region.end());
        for (const game::Box& rect : region) {
            surface.fill(rect, {90, 90, 90});
        }
    }
    void scrolledTo(components::Orientation bar, std::int32_t position) override {
        scrolls.emplace_back(bar, position);
    }
    void systemColoursChanged() override { ++colourChanges; }
    void closed() override {
        ++closes;
        if (whenClosed) {
            whenClosed();
        }
    }
};

// Hands out what the thread's queue holds, paints included, until it is empty.
void settle();
// Hands out messages until `done` holds or the time is up; returns whether it holds.
bool settleUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));

// A window of the Win32 widget set, made as the form makes it, reporting to a recorder.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    Win32Window& window() { return static_cast<Win32Window&>(*native_); }
    HWND handle() { return window().handle(); }
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageW(handle(), message, wParam, lParam);
    }
    // Shows the window restored at a known place and waits until it has settled there.
    void showRestored();

    Win32WidgetSet widgets_;
    RecordingEvents events_;
    std::unique_ptr<components::NativeWindow> native_;
};

} // namespace widgets::win32::testing

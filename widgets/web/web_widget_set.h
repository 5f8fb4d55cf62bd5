#pragma once

#include "components/widget_set.h"

#include <cstdint>
#include <string>

namespace widgets::web {

// The browser as the components' toolkit: the page is the window, the browser runs the one event
// loop, and every event enters through the page's calls (entry_points.cpp), which repaint what
// the handler damaged once it has returned.
class WebWidgetSet final : public components::WidgetSet {
public:
    WebWidgetSet();
    ~WebWidgetSet() override;

    WebWidgetSet(const WebWidgetSet&) = delete;
    WebWidgetSet& operator=(const WebWidgetSet&) = delete;

    // The page's test hooks become the program's environment, as on the desktops.
    static void takeTestHooks();

    void setApplicationTitle(const std::string& title) override;
    bool launcherAsksMinimized() const override { return false; }
    std::int32_t screenPixelsPerInch() const override;
    components::Colour systemColour(components::SystemColour colour) const override;

    std::unique_ptr<components::NativeWindow>
    createWindow(components::WindowEvents& events) override;
    std::unique_ptr<components::NativePicture>
    makePicture(const sprites::Picture& picture) override;
    std::unique_ptr<components::SystemTimer> startTimer(std::int32_t periodMs,
                                                        components::TimerClient& client) override;

    void showErrorBox(components::NativeWindow* owner, const std::string& caption,
                      const std::string& message) override;
    bool runMessageLoop() override { return false; }
    void quit() override;

private:
    double density_;
};

} // namespace widgets::web

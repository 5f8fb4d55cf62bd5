#pragma once

#include "components/widget_set.h"
#include "main_window_close.h"
#include "qt_timers.h"

#include <QApplication>

#include <optional>
#include <string>

namespace widgets::qt {

// Qt 6 Widgets as the components' toolkit: the application object, windows, pictures, timers,
// the error box and the message loop.
class QtWidgetSet final : public components::WidgetSet {
public:
    // Picks the platform, and checks that its display answers, before Qt is started (Qt aborts
    // when it cannot connect). Returns the one line to print when no display can be opened.
    static std::optional<std::string> prepareDisplay();
    // Must run before a widget set exists: one picture pixel is one screen pixel.
    static void prepareToolkit();

    QtWidgetSet(int& argc, char** argv);
    ~QtWidgetSet() override;

    QtWidgetSet(const QtWidgetSet&) = delete;
    QtWidgetSet& operator=(const QtWidgetSet&) = delete;

    void setApplicationTitle(const std::string& title) override;
    bool launcherAsksMinimized() const override { return startMinimized_; }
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
    bool runMessageLoop() override;
    void quit() override;

private:
    QApplication qt_;
    bool startMinimized_ = false;
    QtTimers timers_;
    MainWindowClose mainWindowClose_;
};

} // namespace widgets::qt

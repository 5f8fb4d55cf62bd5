#pragma once

#include "components/widget_set.h"

#include <memory>
#include <string>

namespace widgets::win32 {

class Win32Timers;

// Win32 as the components' toolkit: windows, pictures, timers, the error box and the message
// loop of the one UI thread. Programs include this header without <windows.h>.
class Win32WidgetSet final : public components::WidgetSet {
public:
    // The program's arguments, for "-iconic".
    Win32WidgetSet(int argc, char** argv);
    ~Win32WidgetSet() override;

    Win32WidgetSet(const Win32WidgetSet&) = delete;
    Win32WidgetSet& operator=(const Win32WidgetSet&) = delete;

    // The program file's full path in UTF-8: the arguments come in the system's code page,
    // which cannot spell every file name.
    static std::string programPath();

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
    bool startMinimized_ = false;
    std::string title_;
    std::wstring className_;
    unsigned short windowClass_ = 0; // the ATOM of the registered class
    std::unique_ptr<Win32Timers> timers_;
};

} // namespace widgets::win32

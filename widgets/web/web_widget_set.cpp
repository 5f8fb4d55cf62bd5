/*
 * Answers the components' requests by passing them to the page's functions or by making the web
 * window, picture and timer objects, which the caller then owns. The page's pixel density is read
 * once, at construction, and scales both the reported resolution and the thickness of the scroll
 * bars. Test hooks are separate from any object: they are copied into the environment, so they
 * must be taken before the code that reads them runs.
 */
#include "web_widget_set.h"

#include "canvas_surface.h"
#include "page.h"
#include "web_timers.h"
#include "web_window.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace widgets::web {

namespace {

// A desktop scroll bar's thickness at 96 pixels per inch.
constexpr double kBarThickness = 17;

} // namespace

WebWidgetSet::WebWidgetSet() : density_(tank_page_density()) {}

WebWidgetSet::~WebWidgetSet() = default;

void WebWidgetSet::takeTestHooks() {
    // The page hands over a C string that is released here with free, on every way out.
    const std::unique_ptr<char, decltype(&std::free)> hooks(tank_page_test_hooks(), &std::free);
    std::string_view rest = hooks ? std::string_view(hooks.get()) : std::string_view();
    while (!rest.empty()) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        // The last line may have no line feed after it; the minimum keeps the step from passing
        // the end.
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string name(line.substr(0, equals));
        // Only the first equals sign divides, so "A=b=c" sets A to "b=c".
        std::string value(line.substr(equals + 1));
        // The trace goes to standard output, which the page hands on to its server.
        if (name == "TANK_TRACE") {
            value = "-";
        }
        setenv(name.c_str(), value.c_str(), 1);
    }
}

void WebWidgetSet::setApplicationTitle(const std::string& title) {
    tank_page_set_title(title.c_str());
}

std::int32_t WebWidgetSet::screenPixelsPerInch() const {
    // A density of 1.5 gives 144.
    return static_cast<std::int32_t>(std::lround(96 * density_));
}

components::Colour WebWidgetSet::systemColour(components::SystemColour /*colour*/) const {
    // The browser has no colour of a window's border; its own controls' face is what the
    // desktops' toolkits give for it.
    const std::uint32_t rgb = tank_page_button_face();
    // The casts keep the low 8 bits of each shift, which leaves red, green and blue in turn.
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb)};
}

std::unique_ptr<components::NativeWindow>
WebWidgetSet::createWindow(components::WindowEvents& events) {
    // At density 1.5 this is 25.5, rounded to 26 device pixels.
    const auto thickness = static_cast<std::int32_t>(std::lround(kBarThickness * density_));
    return std::make_unique<WebWindow>(events, thickness);
}

std::unique_ptr<components::NativePicture>
WebWidgetSet::makePicture(const sprites::Picture& picture) {
    return std::make_unique<CanvasPicture>(picture);
}

std::unique_ptr<components::SystemTimer> WebWidgetSet::startTimer(std::int32_t periodMs,
                                                                  components::TimerClient& client) {
    return std::make_unique<WebTimer>(periodMs, client);
}

void WebWidgetSet::showErrorBox(components::NativeWindow* /*owner*/, const std::string& caption,
                                const std::string& message) {
    tank_error_box_show(caption.c_str(), message.c_str());
}

void WebWidgetSet::quit() {
    tank_page_quit();
}

} // namespace widgets::web

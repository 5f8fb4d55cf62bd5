// The page that the browser tests drive: the browser's widget set with one window reporting to a
// recorder, or the real form on it, within reach of the driver through the calls below (made with
// Module.ccall). Each call that acts as the page's events do repaints afterwards, as the widget
// set's own entry points do; the driver reads what happened from the page's log.
#include "recorder.h"

#include "components/tapplication.h"
#include "components/tform1.h"
#include "widgets/web/web_widget_set.h"
#include "widgets/web/web_window.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using widgets::web::WebWindow;
using namespace widgets::web::probe;

// The page lives after main has returned, and so does all of this.
widgets::web::WebWidgetSet* widgetSet = nullptr;
RecordingWindowEvents recorder;
std::unique_ptr<components::NativeWindow> window;
std::unique_ptr<components::NativePicture> picture;
std::vector<std::unique_ptr<RecordingTicks>> tickClients;
std::vector<std::unique_ptr<components::SystemTimer>> timers;
std::optional<PlannedThrow> plannedThrow;
std::unique_ptr<components::TApplication> application;
std::string answer;

WebWindow& webWindow() {
    return static_cast<WebWindow&>(*window);
}

void repaint() {
    if (window) {
        webWindow().repaint();
    }
}

const char* answerWith(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

std::string jsonArray(std::initializer_list<std::int32_t> values) {
    std::string text = "[";
    for (const std::int32_t value : values) {
        text += (text.size() > 1 ? "," : "") + std::to_string(value);
    }
    return text + ']';
}

void blockFor(double milliseconds) {
    const double end = emscripten_get_now() + milliseconds;
    while (emscripten_get_now() < end) {
    }
}

} // namespace

extern "C" {

// A window as the form makes it, shown.
EMSCRIPTEN_KEEPALIVE void probe_open() {
    recorder.plannedThrow = &plannedThrow;
    window = widgetSet->createWindow(recorder);
    recorder.clientSize = [] { return window->clientSize(); };
    window->show({}, components::ShowState::maximized);
    repaint();
}

// The real program: the stored form on the page, started as the program starts it.
EMSCRIPTEN_KEEPALIVE int probe_start_form() {
    application = std::make_unique<components::TApplication>(*widgetSet, "tank.wasm");
    application->Initialize();
    if (!application->CreateForm(components::Form1)) {
        return 0;
    }
    application->Run();
    return 1;
}

// What the widget set and the window say, as JSON.
EMSCRIPTEN_KEEPALIVE const char* probe_state() {
    const components::Colour colour =
        widgetSet->systemColour(components::SystemColour::activeBorder);
    std::string json = "{\"pixelsPerInch\":" + std::to_string(widgetSet->screenPixelsPerInch()) +
                       ",\"colour\":" + jsonArray({colour.r, colour.g, colour.b});
    if (window) {
        const components::Size client = window->clientSize();
        const components::Size room = window->clientRoom();
        const components::Size bars = window->scrollBarThickness();
        json += ",\"client\":" + jsonArray({client.Width, client.Height}) +
                ",\"room\":" + jsonArray({room.Width, room.Height}) +
                ",\"barThickness\":" + jsonArray({bars.Width, bars.Height});
    }
    if (components::Form1 != nullptr) {
        const components::TForm1& form = *components::Form1;
        json += ",\"form\":" + jsonArray({form.Left(), form.Top(), form.Width(), form.Height()});
    }
    return answerWith(json + '}');
}

EMSCRIPTEN_KEEPALIVE const char* probe_environment(const char* name) {
    const char* value = std::getenv(name);
    return answerWith(value != nullptr ? std::string("=") + value : std::string());
}

EMSCRIPTEN_KEEPALIVE void probe_background(std::uint32_t rgb) {
    recorder.background = {static_cast<std::uint8_t>(rgb >> 16),
                           static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

// A picture of `width` × `height` RGB pixels, rows from the top.
EMSCRIPTEN_KEEPALIVE void probe_picture(const std::uint8_t* rgb, int width, int height) {
    sprites::Picture made;
    made.width = width;
    made.height = height;
    for (int i = 0; i < width * height; ++i) {
        made.pixels.push_back({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]});
    }
    recorder.picture = nullptr;
    picture = widgetSet->makePicture(made);
}

// Where each repaint copies the picture, and which part of it.
EMSCRIPTEN_KEEPALIVE void probe_place_picture(int x, int y, int sourceX, int sourceY,
                                              int sourceWidth, int sourceHeight) {
    recorder.picture = picture.get();
    recorder.at = {x, y, 0, 0};
    recorder.source = {sourceX, sourceY, sourceWidth, sourceHeight};
}

// Damages a rectangle; the next repaint draws it.
EMSCRIPTEN_KEEPALIVE void probe_invalidate(int x, int y, int width, int height) {
    window->invalidate({x, y, width, height});
}

EMSCRIPTEN_KEEPALIVE void probe_repaint() {
    repaint();
}

EMSCRIPTEN_KEEPALIVE void probe_invalidate_all() {
    window->invalidateAll();
    repaint();
}

EMSCRIPTEN_KEEPALIVE void probe_bars(int horizontalShown, int horizontalMaximum, int horizontalPage,
                                     int verticalShown, int verticalMaximum, int verticalPage,
                                     int line) {
    window->setScrollBars({{horizontalShown != 0, horizontalMaximum, horizontalPage, line},
                           {verticalShown != 0, verticalMaximum, verticalPage, line}});
    repaint();
}

// A timer of `periodMs`, logging its ticks; its number.
EMSCRIPTEN_KEEPALIVE int probe_timer_start(int periodMs) {
    const int number = static_cast<int>(timers.size());
    note("start " + std::to_string(number));
    tickClients.push_back(std::make_unique<RecordingTicks>(number));
    timers.push_back(widgetSet->startTimer(periodMs, *tickClients.back()));
    tickClients.back()->onTick = [](int) { throwIfPlanned(plannedThrow, "tick"); };
    return number;
}

EMSCRIPTEN_KEEPALIVE void probe_timer_stop(int number) {
    timers.at(static_cast<std::size_t>(number)).reset();
}

// At its tick `count` the timer stops itself, from inside the tick.
EMSCRIPTEN_KEEPALIVE void probe_timer_stop_at(int number, int count) {
    const auto index = static_cast<std::size_t>(number);
    tickClients.at(index)->onTick = [index, count](int now) {
        if (now == count) {
            timers.at(index).reset();
        }
    };
}

// At its tick `count` the timer's handler keeps the page busy for `milliseconds`.
EMSCRIPTEN_KEEPALIVE void probe_timer_block_at(int number, int count, double milliseconds) {
    tickClients.at(static_cast<std::size_t>(number))->onTick = [count, milliseconds](int now) {
        if (now == count) {
            note("busy");
            blockFor(milliseconds);
            note("free");
        }
    };
}

EMSCRIPTEN_KEEPALIVE void probe_error_box(const char* caption, const char* message) {
    widgetSet->showErrorBox(window.get(), caption, message);
}

// The next call of `handler` ("key", "tick", "paint", "scroll", "resize") throws.
EMSCRIPTEN_KEEPALIVE void probe_throw_in(const char* handler, int standard) {
    plannedThrow = PlannedThrow{handler, standard != 0};
}

EMSCRIPTEN_KEEPALIVE void probe_quit() {
    widgetSet->quit();
}
}

int main() {
    widgets::web::WebWidgetSet::takeTestHooks();
    static widgets::web::WebWidgetSet widgets;
    widgetSet = &widgets;
    note("ready");
    return 0;
}

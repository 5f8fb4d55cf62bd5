// The page's calls into the program: every event enters here, one at a time, from the browser's
// one event loop. A key, and each sign that the browser window changed, reads the window's frame
// first; every event repaints what its handler damaged after it has returned; nothing thrown may
// leave into the page.
#include "page.h"
#include "web_window.h"

#include <emscripten.h>

#include <exception>
#include <string_view>

namespace {

using widgets::web::WebWindow;

// Whether the event reads the browser window's place first. Only the key handler uses it (the
// window's Top), and in WebKit each of the four reads is a call to the browser's own process: a
// tick, a hundred a second, never reads it.
enum class Frame { kept, read };

template <class Event> void deliver(void* window, Frame frame, Event&& event) {
    auto* target = static_cast<WebWindow*>(window);
    try {
        if (target != nullptr && frame == Frame::read) {
            target->refreshFrame();
        }
        event(target);
        if (target != nullptr) {
            target->repaint();
        }
    } catch (const std::exception& error) {
        tank_error_box_show(nullptr, error.what());
    } catch (...) {
        tank_error_box_show(nullptr, "unexpected error");
    }
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int tank_on_key(void* window, const char* key, unsigned modifiers) {
    bool kept = false;
    deliver(window, Frame::read, [&](WebWindow* target) {
        if (target != nullptr) {
            target->typed(std::string_view(key), modifiers, kept);
        }
    });
    return kept ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void tank_on_tick(void* window, void* client) {
    deliver(window, Frame::kept,
            [client](WebWindow*) { static_cast<components::TimerClient*>(client)->timerTick(); });
}

EMSCRIPTEN_KEEPALIVE void tank_on_resize(void* window) {
    deliver(window, Frame::read, [](WebWindow* target) {
        if (target != nullptr) {
            target->resized();
        }
    });
}

EMSCRIPTEN_KEEPALIVE void tank_on_colours(void* window) {
    deliver(window, Frame::kept, [](WebWindow* target) {
        if (target != nullptr) {
            target->coloursChanged();
        }
    });
}

EMSCRIPTEN_KEEPALIVE void tank_on_pointer(void* window, int kind, std::int32_t x, std::int32_t y) {
    deliver(window, Frame::kept, [=](WebWindow* target) {
        if (target != nullptr) {
            target->pointer(kind, x, y);
        }
    });
}

EMSCRIPTEN_KEEPALIVE void tank_on_wheel(void* window, std::int32_t x, std::int32_t y,
                                        double lines) {
    deliver(window, Frame::kept, [=](WebWindow* target) {
        if (target != nullptr) {
            target->wheel(x, y, lines);
        }
    });
}

// The browser window may have moved or changed meanwhile: it was resized, or the page was given
// the focus or shown again (there is no event for a move).
EMSCRIPTEN_KEEPALIVE void tank_on_window_changed(void* window) {
    deliver(window, Frame::read, [](WebWindow*) {});
}

EMSCRIPTEN_KEEPALIVE void tank_on_call(void* window) {
    deliver(window, Frame::kept, [](WebWindow* target) {
        if (target != nullptr) {
            target->heldBarRepeats();
        }
    });
}
}

/*
 * Runs a page timer for the object's lifetime, so the client must outlive it.
 */
#include "web_timers.h"

#include "page.h"

namespace widgets::web {

WebTimer::WebTimer(std::int32_t periodMs, components::TimerClient& client)
    : id_(tank_timer_start(&client, periodMs)) {}

WebTimer::~WebTimer() {
    tank_timer_stop(id_);
}

} // namespace widgets::web
